/*
 * Drives Almanor's main window through the ProgramTest fixture on its fixed day, 21 July 2003, and
 * checks the list, the buttons, the menus and the host calls. Each test writes a list and settings
 * into a fresh folder with Start, which also runs the first fill. It then acts by clicks, posted
 * events or menu commands, and each of these ends in RunPending so the program has handled the
 * event before the assertions run. Exit tests read back the files the program wrote, so they check
 * both the window and what the next start will load. Two parameterized suites cover the alert
 * rules of the first fill and the save rules at exit.
 */
#include <QAbstractItemView>
#include <QMenu>
#include <QPushButton>

#include "almanor/core/files.h"
#include "program_fixture.h"

namespace almanor::testing {
namespace {

// The previous run was a week ago: the window starts on 14 July.
const std::string kWeekAgo = "[Date]\r\nLast=147021\r\nDone=147020\r\n";
// Settings that name a sound file, so a record with alert level 2 plays it; without these settings
// the same record beeps, as SoundWithoutAFileBeeps shows.
const std::string kSoundIni = "[Main]\r\nSoundFile=/sounds/chimes.wav\r\n";

using MainWindowTest = ProgramTest;

// Start is called with language false, so no English.lng is written and the error box comes before
// the window fills.
TEST_F(MainWindowTest, WithoutALanguageFileTheWindowOpensWithEmptyCaptionsAfterTheErrorBox) {
  Start("2003.07.22;0;;Dentist;1\r\n", "", false);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].title, "Error");
  EXPECT_EQ(host.boxes[0].text, "Language file not found");
  EXPECT_EQ(host.boxes[0].flags, kBoxOk);
  // Captions taken from the language file stay empty, while the help mark and the header marks
  // checked below are set without it.
  for (int id : {kNewButton, kOptionsButton, kHistoryToggle, kAcknowledgeButton, kCloseButton})
    EXPECT_EQ(layer->Text(id), "") << id;
  EXPECT_EQ(layer->Text(kHelpButton), "?");
  auto* list = static_cast<QAbstractItemView*>(Widget(kEntryList));
  EXPECT_EQ(list->model()->headerData(2, Qt::Horizontal).toString(), "+");
  EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), " ");
  // The list still loads without a language file: the record's text field appears in column 3.
  EXPECT_EQ(Column(3), std::vector<std::string>{"Dentist"});
}

// Width=600 and Height=400 drive the layout. The empty middle entry of Cols shows that a missing
// width becomes 0.
TEST_F(MainWindowTest, ControlsStandWhereTheLayoutPutsThemForTheStoredSize) {
  Start("", "[Main]\r\nWidth=600\r\nHeight=400\r\nCols=60;;40\r\n");
  EXPECT_EQ(Window(kMainWindow)->windowTitle(), "Date Almanor ");
  struct Place {
    int id;
    ui::Rect at;
  };
  // Traced for a width of 600: help sits at 600-2-30=568, options at 568-5-80=483 and new at
  // 483-5-100=378. Close ends at 598 (478+120). The list runs from y=25 for 350 pixels, and the
  // bottom row sits at 400-20=380, with acknowledge at 2+150+5=157.
  for (const Place& p : {Place{kTodayLabel, {10, 5, 200, 20}}, Place{kNewButton, {378, 3, 100, 20}},
                         Place{kOptionsButton, {483, 3, 80, 20}}, Place{kHelpButton, {568, 3, 30, 20}},
                         Place{kEntryList, {0, 25, 600, 350}}, Place{kHistoryToggle, {2, 380, 150, 20}},
                         Place{kAcknowledgeButton, {157, 380, 150, 20}},
                         Place{kCloseButton, {478, 380, 120, 20}}}) {
    ui::Rect g = layer->Geometry(p.id);
    EXPECT_EQ(std::vector<int>({g.x, g.y, g.width, g.height}),
              std::vector<int>({p.at.x, p.at.y, p.at.width, p.at.height}))
        << "control " << p.id;
  }
  EXPECT_EQ(layer->ColumnWidth(kEntryList, 0), 60);
  EXPECT_EQ(layer->ColumnWidth(kEntryList, 1), 0);
  EXPECT_EQ(layer->ColumnWidth(kEntryList, 2), 40);
  // The label shows today's long date in the fixture's English locale.
  EXPECT_EQ(layer->Text(kTodayLabel), "Monday, July 21, 2003");
}

// Each record reads date;repeat flag;unit;text;alert, and an optional sixth field holds the done
// date. Choir repeats weekly from 7 July, so it falls on the 21st, and its done date is the 21st.
TEST_F(MainWindowTest, RowsShowWeekdayDateDaysLeftAndText) {
  Start(
      "2003.07.22;0;;Tomorrow;1\r\n"
      "2003.07.18;0;;Overdue;1\r\n"
      "2003.07.21;0;;Today;0\r\n"
      "2003.07.07;1;W;Choir;0;2003.07.21\r\n",
      kWeekAgo + "DateFormat=dd.MM.yyyy\r\n");
  // Of two on one day, the later record stands first.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"Fri", "Mon", "Mon", "Tue"}));
  // DateFormat in the settings replaces the locale's short date picture for column 1.
  EXPECT_EQ(Column(1), (std::vector<std::string>{"18.07.2003", "21.07.2003", "21.07.2003", "22.07.2003"}));
  // Days left, traced from the 21st: the 18th gives -3, the done Choir row shows the done mark, a
  // row due today shows a blank, and the 22nd gives 1.
  EXPECT_EQ(Column(2), (std::vector<std::string>{"-3", "\x96.\x96", " ", "1"}));
  EXPECT_EQ(Column(3), (std::vector<std::string>{"Overdue", "Choir", "Today", "Tomorrow"}));
  // The done mark's bytes show as en dashes.
  auto* list = static_cast<QAbstractItemView*>(Widget(kEntryList));
  // Column reads the layer's cell bytes, while the model hands the view a converted QString, so
  // both forms are checked.
  EXPECT_EQ(list->model()->index(1, 2).data().toString(), QString::fromUtf8("\u2013.\u2013"));
  // The days-left column is centred.
  EXPECT_EQ(list->model()->index(1, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter,
            Qt::AlignHCenter);
}

// One first-fill scenario, with the list and settings it starts from and the alerts it should
// raise.
struct AlertCase {
  const char* name;
  std::string list;
  std::string ini;
  // -1 means no row is selected.
  int selected;             // row selected after the first fill
  // Number of Beep calls on the host.
  int beeps;
  // Files passed to PlaySoundFile, in order.
  std::vector<std::string> sounds;
};

class AlertTest : public ProgramTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(AlertTest, TheFirstFillSelectsTheLastDueRowAndSoundsItsStrongestAlert) {
  const AlertCase& c = GetParam();
  Start(c.list, c.ini);
  EXPECT_EQ(layer->CurrentRow(kEntryList), c.selected);
  EXPECT_EQ(host.beeps, c.beeps);
  EXPECT_EQ(host.sounds, c.sounds);
  // Later fills never sound.
  program->Rebuild();
  EXPECT_EQ(host.beeps, c.beeps);
  EXPECT_EQ(host.sounds, c.sounds);
}

// The fifth field sets the alert: 0 is silent, 1 beeps and 2 plays the sound. Level 2 without a
// SoundFile, and an empty field, both fall back to a beep. With a beep and a sound due on the same
// day, the sound wins and row 1 is selected. With kWeekAgo, the rows dated the 18th and 20th are
// due: Newer (row 1) is selected, and Old's level 1 gives one beep. With today stored as Last, the
// old row raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlertTest,
    ::testing::Values(
        AlertCase{"DueTodayBeeps", "2003.07.21;0;;A;1\r\n", "", 0, 1, {}},
        AlertCase{"DueTodaySilent", "2003.07.21;0;;A;0\r\n", "", 0, 0, {}},
        AlertCase{"DueTodaySound", "2003.07.21;0;;A;2\r\n", kSoundIni, 0, 0, {"/sounds/chimes.wav"}},
        AlertCase{"SoundWithoutAFileBeeps", "2003.07.21;0;;A;2\r\n", "", 0, 1, {}},
        AlertCase{"EmptyAlertFieldBeeps", "2003.07.21;0;;A;\r\n", "", 0, 1, {}},
        AlertCase{"BeepAndSoundTodayPlaysTheSound", "2003.07.21;0;;A;1\r\n2003.07.21;0;;B;2\r\n", kSoundIni,
                  1, 0, {"/sounds/chimes.wav"}},
        AlertCase{"OverdueSelectsTheLastDueRow", "2003.07.18;0;;Old;1\r\n2003.07.20;0;;Newer;0\r\n2003.07.23;0;;Later;1\r\n",
                  kWeekAgo, 1, 1, {}},
        AlertCase{"DoneMarkStillAlerts", "2003.07.21;0;;A;1;2003.07.21\r\n", "", 0, 1, {}},
        AlertCase{"NothingDueNoSelection", "2003.07.22;0;;A;1\r\n", "", -1, 0, {}},
        AlertCase{"AcknowledgedRowsDoNotAlert", "2003.07.18;0;;Old;1\r\n",
                  "[Date]\r\nLast=147028\r\nDone=147027\r\n", -1, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// kWeekAgo makes the row dated the 18th overdue, so the acknowledge button shows.
TEST_F(MainWindowTest, AcknowledgeHidesOverdueRowsAndItsButtonAndHoldsForTheNextStart) {
  Start("2003.07.18;0;;Old;1\r\n2003.07.25;0;;Soon;1\r\n", kWeekAgo);
  EXPECT_TRUE(layer->IsVisible(kAcknowledgeButton));
  EXPECT_EQ(Column(3), (std::vector<std::string>{"Old", "Soon"}));
  Click(kAcknowledgeButton);
  EXPECT_FALSE(layer->IsVisible(kAcknowledgeButton));
  EXPECT_EQ(Column(3), std::vector<std::string>{"Soon"});
  // Close returns true, and the settings it writes carry the acknowledgement into the next start.
  EXPECT_TRUE(Click(kCloseButton));

  // A second start on the same day shows no overdue row.
  program.reset();
  // Torn down in the same order as TearDown: the program first, then the layer it was built on.
  layer.reset();
  // An empty list and empty settings write no files, so this start reads what the close above
  // saved.
  Start("");
  EXPECT_EQ(Column(3), std::vector<std::string>{"Soon"});
  EXPECT_FALSE(layer->IsVisible(kAcknowledgeButton));
}

TEST_F(MainWindowTest, HistoryToggleShowsTheWeekBeforeAndBack) {
  // Daily repeats from 1 July, Past lies in the previous week and Later lies ahead.
  Start("2003.07.01;1;D;Daily;0\r\n2003.07.16;0;;Past;0\r\n2003.07.30;0;;Later;0\r\n");
  // The English short date picture is M/d/yyyy. Today's view starts at the 21st, so Past is hidden
  // and Daily shows once.
  EXPECT_EQ(Column(1), (std::vector<std::string>{"7/21/2003", "7/30/2003"}));
  Click(kHistoryToggle);
  EXPECT_TRUE(layer->Checked(kHistoryToggle));
  // History covers the week before today, starting 14 July. Daily appears there at the 14th, next
  // to Past.
  EXPECT_EQ(Column(1), (std::vector<std::string>{"7/14/2003", "7/16/2003"}));
  EXPECT_FALSE(layer->IsVisible(kAcknowledgeButton));  // the past week is not overdue
  Click(kHistoryToggle);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"7/21/2003", "7/30/2003"}));
}

TEST_F(MainWindowTest, DoneMarkTogglesThroughTheEntryMenu) {
  Start("2003.07.07;1;W;Choir;0\r\n");
  SelectRow(0);
  // The right-click opens the entry menu only because a row is current; the next test covers the
  // case with none.
  Post({ui::EventKind::ListRightClick, kMainWindow, kEntryList});
  auto* menu = static_cast<QMenu*>(layer->NativeMenu(kEntryMenu));
  ASSERT_TRUE(menu->isVisible());
  EXPECT_FALSE(menu->actions()[0]->isChecked());
  // The action is triggered and the menu hidden; RunPending then lets the program handle the
  // command.
  menu->actions()[0]->trigger();
  menu->hide();
  program->RunPending();
  // Marking the row done appends today's date as a sixth field. Records adds the "\n", since the
  // stored records carry no line end.
  EXPECT_EQ(Records(), "2003.07.07;1;W;Choir;0;2003.07.21\n");
  EXPECT_EQ(Column(2), std::vector<std::string>{"\x96.\x96"});
  // ListChanged makes the exit write the list.
  EXPECT_TRUE(program->run.ListChanged);

  SelectRow(0);
  Post({ui::EventKind::ListRightClick, kMainWindow, kEntryList});
  // The check state of the menu item follows the record's done field.
  EXPECT_TRUE(menu->actions()[0]->isChecked());
  menu->actions()[0]->trigger();
  menu->hide();
  program->RunPending();
  // A second toggle removes the sixth field again.
  EXPECT_EQ(Records(), "2003.07.07;1;W;Choir;0\n");
  EXPECT_EQ(Column(2), std::vector<std::string>{" "});
}

// Nothing is selected after Start here, so the right-click has no row to act on.
TEST_F(MainWindowTest, EntryMenuWithoutACurrentRowDoesNothing) {
  Start("2003.07.25;0;;A;1\r\n");
  Post({ui::EventKind::ListRightClick, kMainWindow, kEntryList});
  EXPECT_FALSE(layer->MenuOpen(kEntryMenu));
}

TEST_F(MainWindowTest, ButtonsOpenTheirMenus) {
  Start("");
  Click(kHelpButton);
  EXPECT_TRUE(layer->MenuOpen(kHelpMenu));
  // The help menu is hidden before the next click, so only one popup is open at a time.
  static_cast<QMenu*>(layer->NativeMenu(kHelpMenu))->hide();
  Click(kOptionsButton);
  EXPECT_TRUE(layer->MenuOpen(kOptionsMenu));
  auto* options = static_cast<QMenu*>(layer->NativeMenu(kOptionsMenu));
  // Both captions come from the first line of the language file.
  EXPECT_EQ(options->actions()[0]->text(), "Sound");
  EXPECT_EQ(options->actions()[1]->text(), "Colour");
  options->hide();
}

TEST_F(MainWindowTest, InfoAndHelp) {
  Start("");
  MenuCommand(kInfoCommand);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].title, "Info");
  EXPECT_EQ(host.boxes[0].text, "Date Almanor ver. 2.11");
  EXPECT_EQ(host.boxes[0].flags, kBoxOk);
  MenuCommand(kShowHelpCommand);
  // FakeHost keeps only the file name that OpenDocument received.
  EXPECT_EQ(host.opened, std::vector<std::string>{"Almanor.htm"});
}

TEST_F(MainWindowTest, HelpInGermanyIsTheGermanFile) {
  // The German locale picks the help file with the "-D" suffix.
  locale = German();
  Start("");
  MenuCommand(kShowHelpCommand);
  EXPECT_EQ(host.opened, std::vector<std::string>{"Almanor-D.htm"});
}

TEST_F(MainWindowTest, ChoosingASoundStoresAndPlaysItAndCountsAsAChange) {
  Start("");
  // fileAnswer is unset, so OpenFile returns nothing, and neither the sound nor the change flag
  // moves.
  MenuCommand(kChooseSoundCommand);  // cancelled
  EXPECT_EQ(program->run.SoundFile, "");
  EXPECT_FALSE(program->run.ListChanged);
  host.fileAnswer = "/media/ding.wav";
  MenuCommand(kChooseSoundCommand);
  EXPECT_EQ(program->run.SoundFile, "/media/ding.wav");
  // The chosen file plays once straight away.
  EXPECT_EQ(host.sounds, std::vector<std::string>{"/media/ding.wav"});
  // Closing now asks the save question.
  host.answers = {kAnswerNo};
  EXPECT_TRUE(CloseWindow(kMainWindow));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].title, "Almanor");
  EXPECT_EQ(host.boxes[0].text, "Save?");
  EXPECT_EQ(host.boxes[0].flags, kBoxYesNo);
  EXPECT_NE(Read("Almanor.ini").find("SoundFile=/media/ding.wav"), std::string::npos);
}

TEST_F(MainWindowTest, ColourDialogBlackAndCancelChangeNothingAndCustomColoursStay) {
  Start("");
  // Both -1 (cancel) and 0 leave the default background of 14742783.
  for (std::int32_t answer : {-1, 0}) {
    host.colourAnswer = answer;
    MenuCommand(kChooseColourCommand);
    EXPECT_EQ(program->run.BGcolor, 14742783) << answer;
  }
  // Pure green reads the same in either byte order, so the list's base colour is (0, 255, 0).
  host.colourAnswer = 0x00FF00;
  MenuCommand(kChooseColourCommand);
  EXPECT_EQ(program->run.BGcolor, 0x00FF00);
  EXPECT_EQ(Widget(kEntryList)->palette().color(QPalette::Base), QColor(0, 255, 0));
  // The first dialog saw a zeroed table; later dialogs see the value FakeHost stored, so the
  // custom colours persist between dialogs.
  EXPECT_EQ(host.customSeen, (std::vector<std::int32_t>{0, 0x123456, 0x123456}));
  EXPECT_TRUE(Click(kCloseButton));
  // 0x00FF00 is written as the decimal 65280.
  EXPECT_NE(Read("Almanor.ini").find("BGcolor=65280"), std::string::npos);
}

TEST_F(MainWindowTest, ResizingKeepsEdgesAndStretchesTheLastColumn) {
  Start("2003.07.25;0;;A;1\r\n");
  // The size follows the resize once the events are processed.
  Window(kMainWindow)->resize(700, 420);
  QApplication::processEvents();
  EXPECT_EQ(program->run.Width, 700);
  EXPECT_EQ(program->run.Height, 420);
  // The right-hand buttons keep their distance to the right edge, so each moves by 100, from 378
  // to 478 and so on.
  EXPECT_EQ(layer->Geometry(kNewButton).x, 478);
  EXPECT_EQ(layer->Geometry(kOptionsButton).x, 583);
  EXPECT_EQ(layer->Geometry(kHelpButton).x, 668);
  ui::Rect list = layer->Geometry(kEntryList);
  // The list keeps its 25 pixels above and below: 420-50=370 high.
  EXPECT_EQ(std::vector<int>({list.width, list.height}), std::vector<int>({700, 370}));
  ui::Rect close = layer->Geometry(kCloseButton);
  // Close sits at 700-2-120=578, and the bottom row at 420-20=400.
  EXPECT_EQ(std::vector<int>({close.x, close.y}), std::vector<int>({578, 400}));
  EXPECT_EQ(layer->Geometry(kHistoryToggle).y, 400);
  EXPECT_EQ(layer->Geometry(kAcknowledgeButton).y, 400);
  auto* view = static_cast<QAbstractItemView*>(Widget(kEntryList));
  int used = 0;
  // The column widths add up to the viewport width, because the last column takes whatever the
  // others leave.
  for (int c = 0; c < 4; ++c) used += layer->ColumnWidth(kEntryList, c);
  EXPECT_EQ(used, view->viewport()->width());
}

// One way of leaving the window, and whether the list file is rewritten.
struct ExitCase {
  const char* name;
  bool change;          // delete the only entry first
  // The close box asks the save question, and the close button does not.
  bool closeBox;        // close box rather than CloseButton
  int answer;           // to the save question
  // The list is rewritten, which here leaves it empty because the only entry was deleted.
  bool listWritten;
};

class ExitTest : public ProgramTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, TheListIsWrittenOnlyWhenChangedAndKeptThenSettingsAlways) {
  const ExitCase& c = GetParam();
  // LF only: any rewrite changes the bytes.
  const std::string list = "2003.07.25;0;;A;1\n";  // LF only: a rewrite shows
  Start(list);
  if (c.change) {
    // Opening the row brings up its editor, and Delete there removes the only entry.
    OpenRow(0);
    Click(kDeleteButton);
  }
  host.answers = {c.answer};
  EXPECT_TRUE(c.closeBox ? CloseWindow(kMainWindow) : Click(kCloseButton));
  // Only a changed list closed with the close box raises the save question.
  EXPECT_EQ(host.boxes.size(), c.change && c.closeBox ? 1u : 0u);
  EXPECT_EQ(Read("Almanor.lst"), c.listWritten ? "" : list);
  const std::string ini = Read("Almanor.ini");
  // The settings are written on every path: default geometry, column widths ending in ";", and
  // today's day number as Last.
  for (const char* key : {"WinX=200", "WinY=200", "Width=550", "Height=350", "Cols=40;90;40;",
                          "SoundFile=", "BGcolor=14742783", "Last=147028", "Done=147027"})
    EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
}

// Answering No on the close box keeps the old list bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitTest,
    ::testing::Values(ExitCase{"UnchangedCloseButton", false, false, kAnswerYes, false},
                      ExitCase{"UnchangedCloseBoxDoesNotAsk", false, true, kAnswerYes, false},
                      ExitCase{"ChangedCloseButtonSavesWithoutAsking", true, false, kAnswerYes, true},
                      ExitCase{"ChangedCloseBoxYes", true, true, kAnswerYes, true},
                      ExitCase{"ChangedCloseBoxNo", true, true, kAnswerNo, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AMinimisedExitKeepsTheStoredGeometry) {
  Start("", "[Main]\r\nWinX=30\r\nWinY=40\r\nWidth=500\r\nHeight=300\r\nCols=10;20;30;40;\r\n");
  // Resizing and then minimising must not reach the stored geometry.
  Window(kMainWindow)->resize(640, 480);
  Window(kMainWindow)->showMinimized();
  QApplication::processEvents();
  ASSERT_TRUE(layer->IsMinimised(kMainWindow));
  EXPECT_TRUE(Click(kCloseButton));
  const std::string ini = Read("Almanor.ini");
  // The exit saves the geometry that was loaded, not 640x480 or the minimised size.
  for (const char* key : {"WinX=30", "WinY=40", "Width=500", "Height=300", "Cols=10;20;30;40;", "Last=147028"})
    EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
}

TEST_F(MainWindowTest, TheNextStartShowsTheStoredGeometry) {
  // Four column widths are stored. After the restart, column 1 comes back as 100.
  Start("", "[Main]\r\nWinX=30\r\nWinY=40\r\nWidth=500\r\nHeight=300\r\nCols=50;100;45;10;\r\n");
  EXPECT_EQ(layer->FrameRect(kMainWindow).x, 30);
  EXPECT_EQ(layer->FrameRect(kMainWindow).y, 40);
  EXPECT_EQ(layer->ClientRect(kMainWindow).width, 500);
  EXPECT_EQ(layer->ClientRect(kMainWindow).height, 300);
  EXPECT_EQ(layer->ColumnWidth(kEntryList, 1), 100);
  EXPECT_TRUE(Click(kCloseButton));
  // Only the first three widths are checked, since the last column is stretched to fill the list.
  EXPECT_NE(Read("Almanor.ini").find("Cols=50;100;45;"), std::string::npos);
}

// Regression: a list file that could not be replaced at exit was lost
// without a word.
TEST_F(MainWindowTest, AListThatCannotBeWrittenIsReportedAndTheOldFileKept) {
  // Deleting the only entry marks the list as changed, so the exit tries to write it.
  Start("2003.07.25;0;;A;1\r\n");
  OpenRow(0);
  Click(kDeleteButton);
  // The list file's name is taken by a folder, which no rename replaces.
  std::filesystem::remove(folder / "Almanor.lst");
  std::filesystem::create_directory(folder / "Almanor.lst");
  // A file inside keeps the folder from being empty, so it cannot be removed quietly either.
  WriteFile(folder / "Almanor.lst" / "keep", "x");
  // The close still completes after the failed write.
  EXPECT_TRUE(Click(kCloseButton));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].title, "Almanor");
  EXPECT_NE(host.boxes[0].text.find("could not be saved"), std::string::npos);
  EXPECT_NE(host.boxes[0].text.find("Almanor.lst"), std::string::npos);
  EXPECT_EQ(host.boxes[0].flags, kBoxExclamation);
  // The folder and its file are left untouched.
  EXPECT_EQ(ReadFile(folder / "Almanor.lst" / "keep"), "x");
  // The settings are still written after the list write fails.
  EXPECT_NE(Read("Almanor.ini").find("Last=147028"), std::string::npos);
}

TEST_F(MainWindowTest, FocusReturnsToTheControlThatHadItWhenTheWindowIsActivatedAgain) {
  Start("2003.07.25;0;;A;1\r\n");
  layer->SetFocus(kCloseButton);
  // An Activate whose final flag is false records the control that has focus.
  program->MainWindowProc({ui::EventKind::Activate, kMainWindow, -1, -1, false});
  EXPECT_EQ(program->run.SavedFocus, kCloseButton);
  layer->SetFocus(kEntryList);
  // With the flag true, focus goes back to the recorded control, not to the list that holds it
  // now.
  program->MainWindowProc({ui::EventKind::Activate, kMainWindow, -1, -1, true});
  EXPECT_EQ(layer->Focus(), kCloseButton);
}

TEST_F(MainWindowTest, ASessionEndWithANewEntryOpenDropsItAndSavesTheList) {
  Start("2003.07.25;0;;A;1\r\n");
  // The new button opens the editor for a new entry.
  Click(kNewButton);
  ASSERT_TRUE(program->editorOpen);
  // Post returns true once the session end is handled. The list file then holds only the existing
  // record, without the new entry.
  EXPECT_TRUE(Post({ui::EventKind::Terminate}));
  EXPECT_EQ(Read("Almanor.lst"), "2003.07.25;0;;A;1\r\n");
}

}  // namespace
}  // namespace almanor::testing
