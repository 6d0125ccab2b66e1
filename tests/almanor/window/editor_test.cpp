/*
 * Drives the entry editor through ProgramTest: a test starts the program with list and profile
 * contents, clicks the New button or opens a row, then reads controls, stored records and run
 * state. The tests check the defaults of a new entry, where each control stands and the tab order,
 * how OK stores input or refuses it with a message box, and how the Delete or Cancel button and
 * the close box leave the editor. The expected dates take today to be 21 July 2003: a new entry
 * opens for 22 July, and a one-time entry for 21 July is accepted.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "almanor/editor/editor.h"
#include "program_fixture.h"

namespace almanor::testing {
namespace {

class EditorTest : public ProgramTest {
 protected:
  // The picker's date goes in and out as year, month and day; PickerDate prints it unpadded, such
  // as 2003-7-22.
  void SetDate(int y, int m, int d) { layer->SetDate(kDatePicker, y, m, d); }
  std::string PickerDate() const {
    int y, m, d;
    layer->GetDate(kDatePicker, y, m, d);
    return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
  }
  bool EditorOpen() const { return layer->HasWindow(kEditorWindow); }
};

TEST_F(EditorTest, ANewEntryOpensForTomorrowOneTimeWithTheDefaults) {
  // Run once without and once with a SoundFile in the profile, which adds a third alert item and
  // selects it.
  for (bool sound : {false, true}) {
    Start("", sound ? "[Main]\r\nSoundFile=/m/chimes.wav\r\n" : "");
    Click(kNewButton);
    ASSERT_TRUE(EditorOpen());
    EXPECT_FALSE(Window(kMainWindow)->isEnabled());
    EXPECT_EQ(Window(kEditorWindow)->windowTitle(), "Entry");
    // The editor's frame stands 130 and 100 from the main frame's corner and is 340 by 200.
    ui::Rect main = layer->FrameRect(kMainWindow), editor = layer->FrameRect(kEditorWindow);
    EXPECT_EQ(std::vector<int>({editor.x - main.x, editor.y - main.y, editor.width, editor.height}),
              std::vector<int>({130, 100, 340, 200}));
    EXPECT_EQ(PickerDate(), "2003-7-22");
    EXPECT_FALSE(layer->Checked(kRepeatBox));
    EXPECT_EQ(layer->Text(kCountEdit), "0");
    EXPECT_FALSE(layer->IsEnabled(kCountEdit));
    EXPECT_FALSE(layer->IsEnabled(kUnitCombo));
    EXPECT_EQ(layer->Selected(kUnitCombo), 0);
    EXPECT_EQ(layer->Selected(kAlertCombo), sound ? 2 : 1);
    EXPECT_EQ(layer->ItemCount(kAlertCombo), sound ? 3 : 2);
    // The item shows SoundName of the profile path, which is the bare file name.
    if (sound) EXPECT_EQ(layer->ItemText(kAlertCombo, 2), "chimes");
    EXPECT_EQ(layer->Text(kDeleteButton), "Cancel");
    EXPECT_EQ(layer->Text(kOkButton), "OK");
    EXPECT_EQ(Widget(kCountEdit)->toolTip(), "number of..");
    EXPECT_EQ(layer->Focus(), kTextEdit);
    EXPECT_FALSE(program->run.ListChanged);
    EXPECT_EQ(program->run.EditMode, 0);
    // The provisional record is not listed while the editor is open.
    EXPECT_EQ(layer->RowCount(kEntryList), 0);
    // Cancel closes the editor; resetting program and layer lets the next iteration start afresh.
    Click(kDeleteButton);
    program.reset();
    layer.reset();
  }
}

// Each place gives x, y and width; heights are not checked.
TEST_F(EditorTest, ControlsStandAtTheirPlaces) {
  Start("");
  Click(kNewButton);
  struct Place {
    int id;
    int x, y, w;
  };
  for (const Place& p : {Place{kTextEdit, 10, 15, 320}, Place{kDetailsFrame, 10, 40, 320},
                         Place{kCaptionLabel, 100, 65, 80}, Place{kDatePicker, 180, 59, 100},
                         Place{kRepeatBox, 30, 90, 145}, Place{kCountEdit, 180, 90, 27},
                         Place{kUnitCombo, 210, 90, 95}, Place{kAlertCombo, 180, 122, 125},
                         Place{kDeleteButton, 25, 165, 120}, Place{kOkButton, 195, 165, 120}}) {
    ui::Rect g = layer->Geometry(p.id);
    EXPECT_EQ(std::vector<int>({g.x, g.y, g.width}), std::vector<int>({p.x, p.y, p.w})) << p.id;
  }
  // Tab walks the controls in the order they were made.
  std::vector<int> order;
  QWidget* w = Widget(kTextEdit);
  // Walks at most 40 focus-chain steps and counts a control only when the chain moves on from it,
  // so a control with inner focus parts counts once. It stops after 7 controls, which is why
  // kOkButton is not in the expected list.
  for (int i = 0; i < 40 && order.size() < 7; ++i, w = w->nextInFocusChain()) {
    if (!(w->focusPolicy() & Qt::TabFocus)) continue;
    for (int id : {kTextEdit, kDatePicker, kRepeatBox, kCountEdit, kUnitCombo, kAlertCombo, kDeleteButton, kOkButton})
      if (w == Widget(id) && (order.empty() || order.back() != id)) order.push_back(id);
  }
  EXPECT_EQ(order, (std::vector<int>{kTextEdit, kDatePicker, kRepeatBox, kCountEdit, kUnitCombo, kAlertCombo,
                                     kDeleteButton}));
}

// The semicolon in the text is stored as a comma, since fields in a record are separated by
// semicolons. The new record is appended after the old one, yet the list shows it first because 22
// July comes before 25 July.
TEST_F(EditorTest, StoringANewEntryAppendsItAndReplacesSemicolons) {
  Start("2003.07.25;0;;A;1\r\n");
  Click(kNewButton);
  Type(kTextEdit, "Buy milk; eggs");
  layer->Select(kAlertCombo, 0);
  Click(kOkButton);
  EXPECT_FALSE(EditorOpen());
  EXPECT_TRUE(Window(kMainWindow)->isEnabled());
  EXPECT_EQ(Records(), "2003.07.25;0;;A;1\n2003.07.22;0;;Buy milk, eggs;0\n");
  EXPECT_TRUE(program->run.ListChanged);
  EXPECT_EQ(Column(3), (std::vector<std::string>{"Buy milk, eggs", "A"}));
}

// Unit index 1 is stored as M. The list shows the next occurrence from the 31 January base,
// 7/31/2003, not the base date itself.
TEST_F(EditorTest, TickingRepeatTurnsCountZeroIntoOneAndEnablesTheFields) {
  Start("");
  Click(kNewButton);
  Click(kRepeatBox);
  EXPECT_EQ(layer->Text(kCountEdit), "1");
  EXPECT_TRUE(layer->IsEnabled(kCountEdit));
  EXPECT_TRUE(layer->IsEnabled(kUnitCombo));
  Type(kTextEdit, "Rent");
  layer->Select(kUnitCombo, 1);
  SetDate(2003, 1, 31);  // a past date is fine for a repeating entry
  Click(kOkButton);
  EXPECT_EQ(Records(), "2003.01.31;1;M;Rent;1\n");
  EXPECT_EQ(Column(1), std::vector<std::string>{"7/31/2003"});
}

// Non-digit key presses are dropped, so 1a2-3 leaves 123.
TEST_F(EditorTest, TheCountFieldTakesDigitsOnly) {
  Start("");
  Click(kNewButton);
  Click(kRepeatBox);
  auto* count = static_cast<QLineEdit*>(Widget(kCountEdit));
  count->clear();
  QTest::keyClicks(count, "1a2-3");
  EXPECT_EQ(count->text(), "123");
}

// The record's base date is 1 July and repeats weekly (unit index 2, W). The list shows the next
// occurrence, 7/22, while the editor shows the base. After the picker moves to 3 July the list
// shows 7/24.
TEST_F(EditorTest, EditingShowsTheBaseDateAndStoresThePickersDate) {
  Start("2003.07.01;1;W;Choir;0\r\n");
  ASSERT_EQ(Column(1), std::vector<std::string>{"7/22/2003"});
  OpenRow(0);
  ASSERT_TRUE(EditorOpen());
  EXPECT_EQ(program->run.EditMode, 1);
  EXPECT_EQ(PickerDate(), "2003-7-1");
  EXPECT_EQ(layer->Text(kTextEdit), "Choir");
  EXPECT_TRUE(layer->Checked(kRepeatBox));
  EXPECT_EQ(layer->Text(kCountEdit), "1");
  EXPECT_EQ(layer->Selected(kUnitCombo), 2);
  EXPECT_EQ(layer->Selected(kAlertCombo), 0);
  EXPECT_EQ(layer->Text(kDeleteButton), "Delete");
  EXPECT_EQ(layer->Focus(), kOkButton);
  SetDate(2003, 7, 3);
  Click(kOkButton);
  EXPECT_EQ(Records(), "2003.07.03;1;W;Choir;0\n");
  EXPECT_EQ(Column(1), std::vector<std::string>{"7/24/2003"});
}

// Regression: OK on an entry left as it was set ListChanged, so closing the
// window asked to save a list that had not changed.
TEST_F(EditorTest, StoringAnEntryUnchangedIsNoChangeAndKeepsItsDoneMark) {
  // The sixth field is a done date, shown in column 2; storing the entry with no change must keep
  // that field and that column as they were.
  Start("2003.07.07;1;W;Choir;0;2003.07.21\r\n");
  ASSERT_EQ(Column(2), std::vector<std::string>{"\x96.\x96"});
  OpenRow(0);
  Click(kOkButton);
  EXPECT_EQ(Records(), "2003.07.07;1;W;Choir;0;2003.07.21\n");
  EXPECT_FALSE(program->run.ListChanged);
  EXPECT_EQ(Column(2), std::vector<std::string>{"\x96.\x96"});
  // A real change still counts.
  OpenRow(0);
  Type(kTextEdit, "Choir practice");
  Click(kOkButton);
  EXPECT_EQ(Records(), "2003.07.07;1;W;Choir practice;0;2003.07.21\n");
  EXPECT_TRUE(program->run.ListChanged);
}

// A list activation posted while the editor is open leaves the same editor window in place.
TEST_F(EditorTest, ASecondActivationWhileTheEditorIsOpenOpensNoSecondEditor) {
  Start("2003.07.25;0;;A;1\r\n");
  OpenRow(0);
  QWidget* first = Window(kEditorWindow);
  Post({ui::EventKind::ListActivate, kMainWindow, kEntryList});
  EXPECT_EQ(Window(kEditorWindow), first);
}

struct LeaveCase {
  const char* name;
  bool newEntry;
  bool closeBox;  // else DeleteButton
  std::string recordsAfter;
  bool listChanged;
};

class LeaveTest : public EditorTest, public ::testing::WithParamInterface<LeaveCase> {};

// Opens either a new entry with typed text or the existing row, leaves by the close box or the
// Delete/Cancel button, and compares records, ListChanged and the row count.
TEST_P(LeaveTest, DeleteButtonAndCloseBox) {
  const LeaveCase& c = GetParam();
  Start("2003.07.25;0;;A;1\r\n");
  if (c.newEntry) {
    Click(kNewButton);
    Type(kTextEdit, "typed");
  } else {
    OpenRow(0);
  }
  if (c.closeBox) CloseWindow(kEditorWindow);
  else Click(kDeleteButton);
  EXPECT_FALSE(EditorOpen());
  EXPECT_TRUE(Window(kMainWindow)->isEnabled());
  EXPECT_EQ(Records(), c.recordsAfter);
  EXPECT_EQ(program->run.ListChanged, c.listChanged);
  EXPECT_EQ(layer->RowCount(kEntryList), static_cast<int>(program->entries.records.size()));
}

// Cancelling a new entry keeps the records but still sets ListChanged, whichever way it is left.
// The button deletes an existing entry, while the close box leaves it and ListChanged untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaveTest,
    ::testing::Values(LeaveCase{"NewCancelledByButton", true, false, "2003.07.25;0;;A;1\n", true},
                      LeaveCase{"NewCancelledByCloseBox", true, true, "2003.07.25;0;;A;1\n", true},
                      LeaveCase{"ExistingDeleted", false, false, "", true},
                      LeaveCase{"ExistingCloseBoxChangesNothing", false, true, "2003.07.25;0;;A;1\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct CheckCase {
  const char* name;
  bool repeat;
  std::string count;
  int y, m, d;
  std::string text;
  std::string message;  // "" when stored
};

class CheckTest : public EditorTest, public ::testing::WithParamInterface<CheckCase> {};

// A refusal shows one box titled Oops with the exclamation flag and keeps the editor open with its
// input.
TEST_P(CheckTest, InputIsCheckedBeforeStoring) {
  const CheckCase& c = GetParam();
  Start("");
  Click(kNewButton);
  if (c.repeat) {
    Click(kRepeatBox);
    Type(kCountEdit, c.count);
  }
  SetDate(c.y, c.m, c.d);
  Type(kTextEdit, c.text);
  Click(kOkButton);
  if (c.message.empty()) {
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(program->entries.records.size(), 1u);
  } else {
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "Oops");
    EXPECT_EQ(host.boxes[0].text, c.message);
    EXPECT_EQ(host.boxes[0].flags, kBoxExclamation);
    EXPECT_TRUE(EditorOpen());
    EXPECT_EQ(layer->Text(kTextEdit), c.text);  // the input stays
  }
}

// An empty text is reported first. A date before today is refused only for one-time entries, and
// today itself passes. Counts up to 9999 pass, and anything larger gives Count, even a number too
// long for an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckTest,
    ::testing::Values(CheckCase{"OneTimeBeforeToday", false, "", 2003, 7, 20, "x", "Before today"},
                      CheckCase{"EmptyText", false, "", 2003, 7, 25, "", "No text"},
                      CheckCase{"EmptyTextWinsOverBeforeToday", false, "", 2003, 7, 20, "", "No text"},
                      CheckCase{"OneTimeToday", false, "", 2003, 7, 21, "x", ""},
                      CheckCase{"RepeatingInThePast", true, "2", 2001, 1, 1, "x", ""},
                      CheckCase{"LargestCount", true, "9999", 2003, 7, 25, "x", ""},
                      CheckCase{"CountTooLarge", true, "10000", 2003, 7, 25, "x", "Count"},
                      CheckCase{"HugeCount", true, "99999999999999", 2003, 7, 25, "x", "Count"},
                      CheckCase{"EmptyTextWinsOverCount", true, "10000", 2003, 7, 25, "", "No text"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty count and 0 both store 1, with the default unit Y and alert 1. The list file is removed
// between runs so the second run starts empty.
TEST_F(EditorTest, EmptyOrZeroCountIsStoredAsOne) {
  for (const char* count : {"", "0"}) {
    Start("");
    Click(kNewButton);
    Click(kRepeatBox);
    Type(kCountEdit, count);
    Type(kTextEdit, "x");
    Click(kOkButton);
    EXPECT_EQ(Records(), "2003.07.22;1;Y;x;1\n") << count;
    program.reset();
    layer.reset();
    std::filesystem::remove(folder / "Almanor.lst");
  }
}

// The language file's editor line has no error texts; the empty-text check still stops storing and
// shows a box with empty text.
TEST_F(EditorTest, ALanguageFileWithoutErrorTextsStillRefusesAnEmptyText) {
  Write("English.lng", "a;b;c;d\r\nEntry;;R;y;m;w;d;Del;Can;OK;Al;Be;Si\r\n");
  Start("", "", false);
  Click(kNewButton);
  Click(kOkButton);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "");
  EXPECT_TRUE(EditorOpen());
}

TEST_F(EditorTest, TheCountMessageHasAnEnglishTextWhenTheLanguageFileLacksIt) {
  // Drops everything after the last semicolon of the bundled English text; the test expects the
  // built-in kCountErrorText then.
  Write("English.lng", std::string(kEnglishLng.substr(0, kEnglishLng.rfind(';'))));
  Start("", "", false);
  Click(kNewButton);
  Click(kRepeatBox);
  Type(kCountEdit, "12345");
  Type(kTextEdit, "x");
  Click(kOkButton);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, std::string(kCountErrorText));
}

// The folder goes whether it uses backslashes or slashes, a quoted path ends at its closing quote,
// and the extension is removed; "ab" gives an empty name.
TEST(SoundName, IsTheFileNameWithoutFolderQuotesAndExtension) {
  EXPECT_EQ(SoundName("C:\\Media\\chimes.wav"), "chimes");
  EXPECT_EQ(SoundName("/home/a/sounds/ding.wav"), "ding");
  EXPECT_EQ(SoundName("\"C:\\Media\\my bell.wav\" x"), "my bell");
  EXPECT_EQ(SoundName("\"/m/x.wav\""), "x");
  EXPECT_EQ(SoundName("ab"), "");
}

}  // namespace
}  // namespace almanor::testing
