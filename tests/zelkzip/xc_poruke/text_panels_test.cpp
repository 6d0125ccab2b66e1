// The notices and the centring on the scripted backend.
#include <gtest/gtest.h>

#include "platform/text/date_format.h"
#include "platform/ui/scripted_backend.h"
#include "xc_lib/xc_poruke/text_panels.h"

namespace ui = platform::ui;

namespace {

class Panels : public ::testing::Test {
 protected:
  // Starting from mm/dd/yy shows that a panel itself leaves dd.mm.yyyy set; TearDown restores
  // dd.mm.yyyy either way.
  void SetUp() override { platform::text::setDateFormat("mm/dd/yy"); }
  void TearDown() override { platform::text::setDateFormat("dd.mm.yyyy"); }
  ui::ScopedScriptedDialogs dialogs;
  // The layout recorded when the last window closed, which is the panel as it was finally shown.
  const ui::WindowSpec& shown() { return dialogs->last("close").layout; }
};

TEST_F(Panels, TablaTextaDefaults) {
  // A press on element 2, the Enter button, ends the notice.
  dialogs->queuePress(2);
  EXPECT_EQ(TablaTexta(), 0);
  const auto& w = shown();
  EXPECT_EQ(w.title, " OBAVEZNO PROCITAJ");
  ASSERT_EQ(w.elements.size(), 3u);
  EXPECT_EQ(w.elements[0].caption, "PAZNJA");
  EXPECT_EQ(w.elements[0].font, "123.108");
  EXPECT_EQ(w.elements[1].caption, "OPERACIJA SE NE PREPORUCUJE");
  EXPECT_EQ(w.elements[1].font, "122");
  EXPECT_TRUE(w.elements[1].wordWrap);
  EXPECT_EQ(w.elements[2].caption, "      Enter      ");
  EXPECT_TRUE(w.elements[2].fitCaption);
  EXPECT_EQ(w.size.width, 500);
  EXPECT_EQ(w.size.height, 380);
  // These are Center_Pos of 500 x 380 within 1024 x 768: (1024 - 500) / 2 = 262 and (768 - 380) /
  // 2 = 194.
  EXPECT_EQ(w.position.x, 262);
  EXPECT_EQ(w.position.y, 194);
  EXPECT_FALSE(w.systemMenu) << "no close box";
  EXPECT_EQ(w.elements[0].position.y, 320);
  EXPECT_EQ(w.elements[2].position.x, 402);
  EXPECT_EQ(platform::text::dateFormat(), "dd.mm.yyyy") << "the date format stays set";
}

TEST_F(Panels, TablaTextaBodyLinesAndGivenTexts) {
  dialogs->queuePress(2);
  TablaTexta("PROZOR", "TABLA", "a;b;;c", "OK");
  const auto& w = shown();
  EXPECT_EQ(w.title, " PROZOR");
  EXPECT_EQ(w.elements[0].caption, "TABLA");
  // Each semicolon becomes CR LF, so an empty piece between two semicolons gives an empty line.
  EXPECT_EQ(w.elements[1].caption, "a\r\nb\r\n\r\nc");
  EXPECT_EQ(w.elements[2].caption, "OK");
}

struct EndCase {
  const char* name;
  std::vector<ui::ScriptedEvent> events;
};
// Each script ends the notice at its last event; an event it did not end
// at would leave the loop waiting with the script empty, which fails.
const EndCase kEnds[] = {
    {"Button", {{ui::ScriptedEvent::Type::Press, -1, 0}}},
    {"EnterOnTheButton", {{ui::ScriptedEvent::Type::Key, -1, ui::kKeyEnter}}},
    {"EscOnTheButton", {{ui::ScriptedEvent::Type::Key, -1, ui::kKeyEsc}}},
    {"CloseRequest", {{ui::ScriptedEvent::Type::Close, -1, 0}}},
    {"OtherKeyThenButton", {{ui::ScriptedEvent::Type::Key, -1, 'a'}, {ui::ScriptedEvent::Type::Press, -1, 0}}},
};
class NoticeEnd : public Panels, public ::testing::WithParamInterface<EndCase> {};

TEST_P(NoticeEnd, EndsTheNoticeLoop) {
  // Each script runs against both c_natpis and TablaTexta. Each must close its window and record
  // window, close and focus in that order.
  for (bool natpis : {false, true}) {
    dialogs->clear();
    for (const auto& e : GetParam().events) dialogs->queueEvent(e);
    EXPECT_EQ(natpis ? c_natpis("a", "b", "", "", "") : TablaTexta(), 0);
    EXPECT_EQ(dialogs->openWindow(), nullptr);
    EXPECT_EQ(dialogs->kinds(), (std::vector<std::string>{"window", "close", "focus"}));
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, NoticeEnd, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Panels, NoticeLoopWaitsWhileNothingEndsIt) {
  // A key that ends nothing leaves the loop asking the empty script for more, which throws
  // logic_error.
  dialogs->queueKeyOn('a');
  EXPECT_THROW(TablaTexta(), std::logic_error) << "the loop went on waiting after a key that ends nothing";
}

struct NatpisCase {
  std::vector<std::string> lines;
  int width;
  int buttonX;
};
TEST_F(Panels, NatpisWidthFollowsTheLongestLine) {
  // The width is 8 pixels per character of the longest line: 40 characters give 320, 3 give 24 and
  // none give 0. The 125-wide button is centred and truncated toward zero: 160 - 62.5 = 97.5 gives
  // 97, 0 - 62.5 gives -62, and 12 - 62.5 = -50.5 gives -50.
  const NatpisCase cases[] = {
      {{std::string(10, 'a'), std::string(40, 'b'), "", "", ""}, 320, 97},  // 160 - 62.5
      {{"", "", "", "", ""}, 0, -62},
      {{"", "", "", "", std::string(3, 'c')}, 24, -50},
  };
  for (const auto& c : cases) {
    dialogs->clear();
    dialogs->queuePress();
    c_natpis(c.lines[0], c.lines[1], c.lines[2], c.lines[3], c.lines[4]);
    const auto& w = shown();
    EXPECT_EQ(w.size.width, c.width);
    EXPECT_EQ(w.size.height, 150);
    EXPECT_EQ(w.elements[0].size.width, c.width);
    EXPECT_EQ(w.elements[1].position.x, c.buttonX);
    EXPECT_EQ(w.elements[1].size.width, 125);
  }
}

TEST_F(Panels, NatpisDefaultsAndText) {
  dialogs->queuePress();
  c_natpis("prvi", "drugi", "", "", "peti");
  const auto& w = shown();
  EXPECT_EQ(w.title, " STOP");
  EXPECT_EQ(w.icon, ui::kIconNotice);
  EXPECT_TRUE(w.systemMenu);
  EXPECT_FALSE(w.minimizeButton || w.maximizeButton);
  EXPECT_EQ(w.elements[0].caption, "prvi\r\ndrugi\r\n\r\n\r\npeti");
  EXPECT_EQ(w.elements[1].caption, "          Enter          ");
  EXPECT_EQ(platform::text::dateFormat(), "dd.mm.yyyy");

  dialogs->queuePress();
  // A given title is used without the leading space. A given caption is padded with six spaces on
  // each side, and the button is 70 wide.
  c_natpis("a", "", "", "", "", "NASLOV", "OK", ui::kIconNetwork);
  EXPECT_EQ(shown().title, "NASLOV");
  EXPECT_EQ(shown().icon, ui::kIconNetwork);
  EXPECT_EQ(shown().elements[1].caption, "      OK      ");
  EXPECT_EQ(shown().elements[1].size.width, 70);
}

TEST_F(Panels, PorukaIsAnInformationBox) {
  EXPECT_EQ(c_poruka("Tekst"), 0);
  const auto& r = dialogs->last("messagebox");
  EXPECT_EQ(r.title, "INFORMACIJA");
  EXPECT_EQ(r.text, "Tekst");
  EXPECT_EQ(r.request.icon, ui::kIconInformation);
  EXPECT_EQ(r.request.buttons, ui::kButtonsOk);
  c_poruka("T", "NASLOV");
  EXPECT_EQ(dialogs->last("messagebox").title, "NASLOV");
}

// Center_Pos is (ref - size) / 2 truncated toward zero: (1024 - 1027) / 2 = -1.5 gives -1, (768 -
// 769) / 2 gives 0, and (3 - 0) / 2 gives 1.
TEST(CenterPos, TruncatesTowardZero) {
  struct Case {
    ui::Size size, ref;
    int x, y;
  };
  for (const Case& c : {Case{{500, 380}, {1024, 768}, 262, 194}, Case{{1027, 100}, {1024, 768}, -1, 334},
                        Case{{2000, 1000}, {1024, 768}, -488, -116}, Case{{1025, 769}, {1024, 768}, 0, 0},
                        Case{{0, 0}, {1, 3}, 0, 1}}) {
    const ui::Point p = Center_Pos(c.size, c.ref);
    EXPECT_EQ(p.x, c.x) << c.size.width << " in " << c.ref.width;
    EXPECT_EQ(p.y, c.y) << c.size.height << " in " << c.ref.height;
  }
}

}  // namespace
