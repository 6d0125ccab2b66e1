// The alert box on the scripted backend, whose text extents are fixed (8
// pixels a character, 16 high, in every font), so that the layout's numbers
// are exact; its windows' frames add 8 x 30.
#include <gtest/gtest.h>

#include "platform/ui/scripted_backend.h"
#include "xc_lib/xc_alert/alert_box.h"

namespace ui = platform::ui;

namespace {

// Position and size of one placed element; the defaulted == lets vectors be compared, and <<
// prints them on a mismatch.
struct Placed {
  int x, y, width, height;
  bool operator==(const Placed&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Placed& p) {
  return o << "{" << p.x << ", " << p.y << ", " << p.width << ", " << p.height << "}";
}

class Alert : public ::testing::Test {
 protected:
  ui::ScopedScriptedDialogs dialogs;
  // The record of the last window closed, which holds its final layout and its painted text.
  const ui::DialogRecord& shown() { return dialogs->last("close"); }
  std::vector<Placed> buttons() {
    std::vector<Placed> out;
    for (const auto& e : shown().layout.elements)
      if (e.kind == ui::ElementSpec::Kind::Button) out.push_back({e.position.x, e.position.y, e.size.width, e.size.height});
    return out;
  }
  std::vector<std::string> captions() {
    std::vector<std::string> out;
    for (const auto& e : shown().layout.elements)
      if (e.kind == ui::ElementSpec::Kind::Button) out.push_back(e.caption);
    return out;
  }
  // Painted text as rectangles of 8 pixels a character by 16; for example Drugi red is 72 wide.
  std::vector<Placed> lines() {
    std::vector<Placed> out;
    for (const auto& d : shown().painted)
      out.push_back({d.at.x, d.at.y, static_cast<int>(8 * d.text.size()), 16});
    return out;
  }
};

// One alert's text, captions and optional icon, with the client size and the button, line and icon
// places expected; icon_at is checked only when icon is set.
struct LayoutCase {
  const char* name;
  std::string text;
  std::vector<std::string> captions;
  std::optional<int> icon;
  ui::Size client;
  std::vector<Placed> buttons;
  std::vector<Placed> lines;
  Placed icon_at;
};

// Captions "~Da", "~Ne": Wc 24, Hc 16, so Bw 36, Bh 32, L 3, G 12, R 96.
const LayoutCase kLayouts[] = {
    // Tw 72, Th 36: client 116 x 110; the block centred at (22, 37), then
    // raised to y 72; lines centred in it; the row centred, plus G / 2.
    {"NoIcon", "Prvi red;Drugi red", {"~Da", "~Ne"}, std::nullopt, {116, 110},
     {{16, 16, 36, 32}, {64, 16, 36, 32}}, {{26, 90, 64, 16}, {22, 72, 72, 16}}, {}},
    // Tw 192 > R: client 260 x 92; lines from 1.75 x 32; the row centred in
    // the text block (x 48), plus the icon column and G / 2.
    {"IconAndRowNarrowerThanText", "Ovo je jedan dugacak red", {"~Da", "~Ne"}, ui::kIconNetwork, {260, 92},
     {{102, 16, 36, 32}, {150, 16, 36, 32}}, {{56, 72, 192, 16}}, {8, 52, 32, 32}},
    // Tw 48 <= R: the row starts at 1.75 x 32.
    {"IconAndRowWiderThanText", "Kratko", {"~Da", "~Ne"}, ui::kIconPrinter, {164, 92},
     {{56, 16, 36, 32}, {104, 16, 36, 32}}, {{56, 72, 48, 16}}, {8, 52, 32, 32}},
    // Six captions: five buttons sized by "BBBB", the first of the longest
    // (L 4, Bw 48, G 12, R 300).
    {"SixCaptionsGiveFiveButtons", "x", {"A", "BBBB", "CC", "DDDD", "E", "FFFFFFFF"}, std::nullopt, {320, 92},
     {{16, 16, 48, 32}, {76, 16, 48, 32}, {136, 16, 48, 32}, {196, 16, 48, 32}, {256, 16, 48, 32}},
     {{156, 72, 8, 16}}, {}},
};

class AlertLayout : public Alert, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AlertLayout, ButtonsAndLinesFollowTheArithmetic) {
  const LayoutCase& c = GetParam();
  // A queued close request ends the alert with 0 after it is laid out, so the layout is read from
  // the close record.
  dialogs->queueCloseRequest();
  EXPECT_EQ(AlertBox(nullptr, c.text, c.captions, c.icon, "NASLOV"), 0);
  const auto& w = shown().layout;
  // The scripted frame adds 8 x 30, so the NoIcon client of 116 x 110 is an outer window of 124 x
  // 140.
  EXPECT_EQ(w.size.width - 8, c.client.width);
  EXPECT_EQ(w.size.height - 30, c.client.height);
  EXPECT_EQ(buttons(), c.buttons);
  EXPECT_EQ(lines(), c.lines);
  if (c.icon) {
    // With an icon, the icon is the first element, placed at (8, 52) and 32 square in both icon
    // cases.
    ASSERT_EQ(w.elements.front().kind, ui::ElementSpec::Kind::Icon);
    EXPECT_EQ(w.elements.front().resource, *c.icon);
    const auto& e = w.elements.front();
    EXPECT_EQ((Placed{e.position.x, e.position.y, e.size.width, e.size.height}), c.icon_at);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AlertLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Alert, SixCaptionsKeepTheFirstFiveWithTheirNumbers) {
  // queuePress takes a zero-based index, so index 3 returns 4, the fourth button's tag.
  dialogs->queuePress(3);  // the fourth button
  EXPECT_EQ(AlertBox(nullptr, "x", std::vector<std::string>{"A", "BBBB", "CC", "DDDD", "E", "FFFFFFFF"}), 4);
  EXPECT_EQ(captions(), (std::vector<std::string>{"A", "BBBB", "CC", "DDDD", "E"}));
  const auto& e = shown().layout.elements;
  // The first of the five buttons opens the group, the middle ones lie inside it and the fifth
  // closes it, with tag 5; the first takes the tab stop and the preselection.
  EXPECT_EQ(e[0].group, ui::ButtonGroup::First);
  EXPECT_EQ(e[2].group, ui::ButtonGroup::Inside);
  EXPECT_EQ(e[4].group, ui::ButtonGroup::Last);
  EXPECT_EQ(e[4].tag, 5);
  EXPECT_TRUE(e[0].tabStop && e[0].preselect);
}

TEST_F(Alert, WindowIsADialogCentredOnTheDesktopWithoutOwner) {
  dialogs->queueCloseRequest();
  AlertBox(nullptr, "Prvi red;Drugi red", std::vector<std::string>{"~Da", "~Ne"}, std::nullopt, "T");
  const auto& w = shown().layout;
  // Outer 124 x 140 on 1024 x 768.
  EXPECT_EQ(w.position.x, 450);
  EXPECT_EQ(w.position.y, 314);
  EXPECT_EQ(w.title, "T");
  EXPECT_TRUE(w.systemMenu);
  EXPECT_FALSE(w.minimizeButton || w.maximizeButton);
  EXPECT_EQ(w.border, ui::Border::FixedDialog);
  EXPECT_EQ(w.icon, ui::kIconProgram);
  EXPECT_EQ(dialogs->last("window").layout.position.x, 450) << "placed before it is shown";
}

TEST_F(Alert, IsCentredOverItsOwnerAndItsFrame) {
  // Owner at (100, 200), outer 400 x 300 with a client 8 narrower: a
  // quarter of 8 is added to both coordinates.
  ui::WindowSpec owner;
  owner.size = {400, 300};
  owner.position = {100, 200};
  auto o = dialogs->createWindow(owner);
  dialogs->queueCloseRequest();
  AlertBox(o.get(), "Prvi red;Drugi red", std::vector<std::string>{"~Da", "~Ne"});
  const auto& w = dialogs->last("close").layout;
  EXPECT_EQ(w.owner, o.get());
  // Here x = 100 + 138 + 2 = 240 and y = 200 + 80 + 2 = 282, the 2 being the quarter of 8.
  EXPECT_EQ(w.position.x, 100 + (400 - 124) / 2 + 2);
  EXPECT_EQ(w.position.y, 200 + (300 - 140) / 2 + 2);
}

// With no arguments: one ~Ok button, a title of one blank, and no text painted.
TEST_F(Alert, DefaultsAreOneOkButtonAndABlankTitle) {
  dialogs->queuePress();
  EXPECT_EQ(AlertBox(), 1);
  EXPECT_EQ(captions(), std::vector<std::string>{"~Ok"});
  EXPECT_EQ(shown().title, " ");
  EXPECT_TRUE(shown().painted.empty());
}

// Events are fed in order, each naming a zero-based element or -1 for the focused one, together
// with the result AlertBox must return.
struct EndCase {
  const char* name;
  std::vector<ui::ScriptedEvent> events;
  int result;
};
const EndCase kEnds[] = {
    {"CloseRequestGivesZero", {{ui::ScriptedEvent::Type::Close, -1, 0}}, 0},
    {"EscOnAButtonGivesZero", {{ui::ScriptedEvent::Type::Key, 1, ui::kKeyEsc}}, 0},
    {"EnterActivatesTheButtonWithTheKey", {{ui::ScriptedEvent::Type::Key, 2, ui::kKeyEnter}}, 3},
    {"EnterOnTheFocusedFirstButton", {{ui::ScriptedEvent::Type::Key, -1, ui::kKeyEnter}}, 1},
    {"OtherKeysDoNotEnd", {{ui::ScriptedEvent::Type::Key, -1, 'x'}, {ui::ScriptedEvent::Type::Press, 1, 0}}, 2},
};
class AlertEnd : public Alert, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AlertEnd, ReturnsTheButtonOrZero) {
  for (const auto& e : GetParam().events) dialogs->queueEvent(e);
  EXPECT_EQ(AlertBox(nullptr, "?", std::vector<std::string>{"~Da", "~Ne", "~Odustani"}), GetParam().result);
  // After the alert ends, the shared ALERT state keeps the returned selection and no longer points
  // at a dialog.
  EXPECT_EQ(ALERT().nSelect_alert, GetParam().result);
  EXPECT_EQ(ALERT().oDlg_alert, nullptr);
}
INSTANTIATE_TEST_SUITE_P(Cases, AlertEnd, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// The window made before the alert has its third element focused; after Enter ends the alert, that
// element has the focus again and the last recorded action is the focus change.
TEST_F(Alert, FocusGoesBackToTheElementThatHadIt) {
  ui::WindowSpec before;
  before.elements.resize(3);
  auto w = dialogs->createWindow(before);
  w->setFocus(2);
  dialogs->queueEvent({ui::ScriptedEvent::Type::Key, -1, ui::kKeyEnter});
  AlertBox(nullptr, "?");
  EXPECT_EQ(w->focusedElement(), 2);
  EXPECT_EQ(dialogs->kinds().back(), "focus");
}

// Each Repaint draws the two lines again into the one segment PrepareText opened, so two paints
// give four texts and still one segment.
TEST(AlertRepaint, EachPaintReplaysTheSameSegment) {
  ui::ScriptedSurface surface([](const std::string&, const std::string& t) {
    return ui::Size{static_cast<int>(8 * t.size()), 16};
  });
  surface.setFont("126");
  AlertText text;
  PrepareText(surface, text, "A;BB");
  AdjustPos({10, 20}, {16, 36}, text, std::nullopt);
  Repaint(text);
  Repaint(text);
  EXPECT_EQ(surface.segmentCount(), 1u);
  ASSERT_EQ(surface.painted.size(), 4u);
  for (int paint : {0, 2}) {
    EXPECT_EQ(surface.painted[paint].text, "A");
    EXPECT_EQ(surface.painted[paint].at.x, 14);  // centred: 10 + (16 - 8) / 2
    // The first line is the lowest: lines step up by 18 from the block's bottom at 56, so A is at
    // 38 and BB at 20.
    EXPECT_EQ(surface.painted[paint].at.y, 20 + 36 - 18);
    EXPECT_EQ(surface.painted[paint + 1].at.y, 20 + 36 - 2 * 18);
    EXPECT_EQ(surface.painted[paint].font, "126");
  }
}

// A block is the widest line at 8 a character by 18 a line; for example ab;abcd;a gives 32 x 54,
// and blank trailing parts add no line.
struct TextCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
  AlertSize block;
};
const TextCase kTexts[] = {
    {"EmptyLineBecomesABlank", "A;;B", {"A", " ", "B"}, {8, 54}},
    {"TrailingSeparator", "A;", {"A"}, {8, 18}},
    {"TrailingBlankAfterSeparator", "A; ", {"A"}, {8, 18}},
    {"Empty", "", {}, {0, 0}},
    {"AllBlank", "   ", {}, {0, 0}},
    {"WidestLineCounts", "ab;abcd;a", {"ab", "abcd", "a"}, {32, 54}},
};
class AlertText_ : public ::testing::TestWithParam<TextCase> {};

TEST_P(AlertText_, PrepareTextCutsAndMeasures) {
  const TextCase& c = GetParam();
  ui::ScriptedSurface surface([](const std::string&, const std::string& t) {
    return ui::Size{static_cast<int>(8 * t.size()), 16};
  });
  AlertText text;
  // The colour set in the shared ALERT state before PrepareText becomes the first attribute,
  // followed by -1.
  ALERT().TEXT_COLOR = ui::kColorDarkRed;
  const AlertSize s = PrepareText(surface, text, c.text);
  EXPECT_EQ(s.width, c.block.width);
  EXPECT_EQ(s.height, c.block.height);
  std::vector<std::string> got;
  for (const auto& l : text.aLines) got.push_back(l.text);
  EXPECT_EQ(got, c.lines);
  EXPECT_EQ(text.surface, &surface);
  EXPECT_EQ(text.segment, 0);
  EXPECT_EQ(text.aAttr[0], ui::kColorDarkRed);
  EXPECT_EQ(text.aAttr[1], -1);
}
INSTANTIATE_TEST_SUITE_P(Cases, AlertText_, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// The prefixes are case sensitive. C gives 122 and H gives 118, and a B after them adds .108;
// anything else, lower case or none gives 126. For colours, R gives 10, B gives 9 and others give
// 1.
TEST(AlertCodes, FontAndColourByPrefix) {
  const std::pair<std::optional<std::string>, std::string> fonts[] = {
      {"CB", "122.108"}, {"CBX", "122.108"}, {"CX", "122"}, {"C", "122"}, {"HB", "118.108"},
      {"H", "118"},      {"", "126"},        {std::nullopt, "126"},       {"X", "126"}, {"cb", "126"}};
  for (const auto& [code, preset] : fonts) EXPECT_EQ(AlertBox_Font(code), preset) << code.value_or("<none>");
  const std::pair<std::optional<std::string>, int> colours[] = {
      {"R", 10}, {"Red", 10}, {"B", 9}, {"", 1}, {std::nullopt, 1}, {"G", 1}};
  for (const auto& [code, index] : colours) EXPECT_EQ(AlertBox_Color(code), index) << code.value_or("<none>");
}

// The text before the first separator is returned, and the argument keeps what follows it; without
// a separator the whole text is returned and the argument emptied.
TEST(AlertCutStr, CutsAtTheFirstSeparator) {
  struct Case {
    std::string text, part, rest;
  };
  for (const Case& c : {Case{"A;B;C", "A", "B;C"}, Case{";B", "", "B"}, Case{"A", "A", ""}, Case{"", "", ""},
                        Case{"A;", "A", ""}}) {
    std::string t = c.text;
    EXPECT_EQ(CutStr(";", t), c.part) << c.text;
    EXPECT_EQ(t, c.rest) << c.text;
  }
}

// The offset is (second - first) / 2 in integer division: (18 - 64) / 2 = -23, (0 - 3) / 2 = -1
// where flooring would give -2, and (321 - 300) / 2 = 10.
TEST(AlertCenterPos, TruncatesTowardZero) {
  EXPECT_EQ(CenterPos(AlertSize{96, 64}, AlertSize{192, 18}).y, -23);
  EXPECT_EQ(CenterPos(AlertSize{3, 0}, AlertSize{0, 0}).x, -1);
  EXPECT_EQ(CenterPos(AlertSize{300, 64}, AlertSize{321, 93}).x, 10);
}

// All captions empty leave no length to divide the button width by: the
// gap was infinite and the buttons were placed at no number at all.
TEST_F(Alert, AllEmptyCaptionsStillGiveFinitePlaces) {
  // One press on the first button returns 1; every button must have a positive width and start
  // inside the window.
  dialogs->queuePress();
  EXPECT_EQ(AlertBox(nullptr, "x", std::vector<std::string>{"", ""}), 1);
  for (const Placed& b : buttons()) {
    EXPECT_GT(b.width, 0);
    EXPECT_GE(b.x, 0);
    EXPECT_LT(b.x, shown().layout.size.width);
  }
}

}  // namespace
