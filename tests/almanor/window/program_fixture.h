#pragma once
// A run of Almanor's window on the offscreen platform, in a program folder
// of fixture files, on 21 July 2003, in a fixed English locale, with a host
// that answers for the user and records what would be heard or opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QWidget>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "almanor/core/dates.h"
#include "almanor/mainwindow/program.h"
#include "almanor/ui/layer.h"
#include "support/locales.h"
#include "support/temp_folder.h"

namespace almanor::testing {

// Message box, dialogs, sound and shell, scripted.
class FakeHost final : public Host {
 public:
  struct Box {
    std::string text;
    std::string title;
    unsigned flags;
  };
  std::vector<Box> boxes;
  std::deque<int> answers;  // next answers of message boxes; OK or Yes when empty
  std::optional<std::string> fileAnswer;
  std::int32_t colourAnswer = -1;
  std::vector<std::int32_t> customSeen;  // custom[0] as each colour dialog saw it
  std::vector<std::string> sounds;
  int beeps = 0;
  std::vector<std::string> opened;

  int MessageBox(std::string_view text, std::string_view title, unsigned flags) override {
    boxes.push_back({std::string(text), std::string(title), flags});
    if (!answers.empty()) {
      int a = answers.front();
      answers.pop_front();
      return a;
    }
    return (flags & 0x0F) == kBoxYesNo ? kAnswerYes : kAnswerOk;
  }
  std::optional<std::string> OpenFile(std::string_view, std::string_view, std::string_view,
                                      std::string_view) override {
    return fileAnswer;
  }
  std::int32_t ChooseColour(std::int32_t, CustomColourTable& custom) override {
    customSeen.push_back(custom[0]);
    custom[0] = 0x123456;  // the user mixed a custom colour
    return colourAnswer;
  }
  void PlaySoundFile(std::string_view file) override { sounds.emplace_back(file); }
  void Beep() override { ++beeps; }
  void OpenDocument(const std::filesystem::path& file) override { opened.push_back(file.filename().string()); }
};

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "almanor_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    a->setQuitOnLastWindowClosed(false);
    return a;
  }();
  (void)app;
}

// 21 July 2003 (day 147028), a Monday.
inline platform::clock::LocalTime July21() {
  platform::clock::LocalTime t;
  t.year = 2003;
  t.month = 7;
  t.day = 21;
  t.dayOfWeek = 1;
  t.hour = 9;
  return t;
}
inline constexpr DayNumber kToday = 147028;

inline const std::string kEnglishLng =
    "Help;About;New;Date;Text;History;Seen;Close;Save?;Options;Sound;Colour;Done\r\n"
    "Entry;;Repeat;years;months;weeks;days;Delete;Cancel;OK;Alert;Beep;Silent\r\n"
    "Oops;;Before today;No text;Count";

class ProgramTest : public ::testing::Test {
 protected:
  std::filesystem::path folder;
  std::unique_ptr<ui::Layer> layer;
  FakeHost host;
  std::unique_ptr<Program> program;
  platform::locale::LocaleData locale = English();

  void SetUp() override {
    EnsureApplication();
    folder = FreshFolder();
  }
  void TearDown() override {
    program.reset();
    layer.reset();
  }

  void Write(const std::string& name, const std::string& bytes) { WriteFile(folder / name, bytes); }
  std::string Read(const std::string& name) { return ReadFile(folder / name); }
  bool Exists(const std::string& name) { return std::filesystem::exists(folder / name); }

  // The fixture language file, the given settings and list, then start-up
  // and the first fill.
  void Start(const std::string& list, const std::string& ini = "", bool language = true) {
    if (language) Write("English.lng", kEnglishLng);
    if (!ini.empty()) Write("Almanor.ini", ini);
    if (!list.empty()) Write("Almanor.lst", list);
    layer = std::make_unique<ui::Layer>();
    program = std::make_unique<Program>(
        *layer, host, ProgramSetting{folder, locale, platform::clock::fixedClock(July21()), ""});
    ASSERT_TRUE(program->Start());
    program->Rebuild();
  }

  QWidget* Widget(int id) const { return static_cast<QWidget*>(layer->NativeControl(id)); }
  QWidget* Window(int id) const { return static_cast<QWidget*>(layer->NativeWindow(id)); }

  // A click as the user makes it, then what it set off.
  bool Click(int id) {
    QWidget* w = Widget(id);
    EXPECT_NE(w, nullptr) << "control " << id;
    if (!w) return false;
    // A check box takes clicks on its box and caption, at its left.
    QPoint at = qobject_cast<QCheckBox*>(w) ? QPoint(6, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    return program->RunPending();
  }
  bool Post(ui::Event e) {
    layer->Post(e);
    return program->RunPending();
  }
  bool CloseWindow(int window) {
    Window(window)->close();
    return program->RunPending();
  }
  bool MenuCommand(int command) { return Post({ui::EventKind::MenuCommand, 0, -1, command}); }
  void SelectRow(int row) { layer->SelectRow(kEntryList, row); }
  bool OpenRow(int row) {
    SelectRow(row);
    return Post({ui::EventKind::ListActivate, kMainWindow, kEntryList});
  }
  void Type(int id, const std::string& text) { layer->SetText(id, text); }

  std::vector<std::string> Column(int column) const {
    std::vector<std::string> cells;
    for (int r = 0; r < layer->RowCount(kEntryList); ++r) cells.push_back(layer->CellText(kEntryList, r, column));
    return cells;
  }
  std::string Records() const {
    std::string all;
    for (const auto& r : program->entries.records) all += r + "\n";
    return all;
  }
};

}  // namespace almanor::testing
