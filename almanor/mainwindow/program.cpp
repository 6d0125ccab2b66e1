/*
 * Holds Almanor's run state and drives the main window through the window layer and the Host.
 * Start reads the settings and language file, builds the main window and its controls, and loads
 * the entries. Rebuild derives the occurrences and fills the list. Dispatch turns each event into
 * a Next value that tells Run or RunPending to wait on, rebuild or quit. Quitting ends in Exit,
 * which saves a changed list and the window settings. Start must run before any Rebuild, since
 * Today, the language lines and the entries come from it.
 */
#include "almanor/mainwindow/program.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "almanor/core/date_format.h"
#include "almanor/core/files.h"
#include "almanor/core/language.h"
#include "almanor/core/text.h"
#include "almanor/editor/editor.h"

namespace almanor {
namespace {

constexpr std::string_view kDoneDifference = "\x96.\x96";  // en dash, full stop, en dash

// The windows' default font: "Arial" 9 points.
constexpr std::string_view kFontFamily = "Arial";
constexpr int kFontPoints = 9;

}  // namespace

Program::Program(ui::Layer& layer_, Host& host_, ProgramSetting setting_)
    : layer(layer_), host(host_), setting(std::move(setting_)), settings(setting.folder) {}

// Each returns the nth field of the language file's first, second or third line; captions and most
// message texts come from these.
std::string Program::L1(int n) const { return FieldOf(run.LangLine1, n); }
std::string Program::L2(int n) const { return FieldOf(run.LangLine2, n); }
std::string Program::L3(int n) const { return FieldOf(run.LangLine3, n); }

bool Program::Start() {
  // Today is set first because CreateMainControls formats it for the date label. The language is
  // loaded before the controls because their captions are language fields. A failed load only
  // warns, and Start goes on.
  run.Today = TodayNumber(holder, setting.clock);
  ReadStartSettings(run, settings, setting.locale);
  std::string file = ChooseLanguageFile(run.Language, setting.folder, setting.locale);
  if (!LoadLanguage(file, setting.folder, run))
    host.MessageBox(kLanguageErrorText, kLanguageErrorTitle, kBoxOk);
  layer.SetDefaultFont(kFontFamily, kFontPoints);
  ReadWindowSettings(run, settings);

  if (!setting.iconFile.empty()) layer.SetIcon(setting.iconFile);
  ui::WindowLayout layout;
  layout.title = std::string(kMainTitle);
  layout.x = run.WinX;
  layout.y = run.WinY;
  layout.width = std::max(run.Width, 0);
  layout.height = std::max(run.Height, 0);
  layout.sizable = true;
  if (!layer.CreateWindow(kMainWindow, layout)) return false;
  CreateMainControls();

  layer.SetHook([this](const ui::Event& e) { MainWindowProc(e); });
  LoadEntries(entries, setting.folder);
  layer.ShowWindow(kMainWindow, ui::ShowMode::Normal);
  layer.Foreground(kMainWindow);
  // Only the first fill after Start sounds an alert, because Rebuild clears this flag after
  // FillList.
  run.AlertOnFill = true;
  return true;
}

// Right-hand buttons are placed from the width: with w = 500, New starts at 278, Options at 383
// and Help at 468. The bottom row sits at h - 20 and the list is h - 50 high. MainWindowProc
// repeats this geometry on resize, so both must change together.
void Program::CreateMainControls() {
  const int w = run.Width;
  const int h = run.Height;
  DateFromDay(holder, run.Today);
  // A long date picture of 32 characters or more comes back as spaces, and the label then shows
  // spaces.
  std::string longPicture = LocaleText(LocaleItem::LongDate, setting.locale);
  layer.CreateControl(kTodayLabel, ui::ControlKind::BoldLabel, {10, 5, 200, 20},
                      FormatDate(holder, longPicture, setting.locale));
  layer.CreateControl(kNewButton, ui::ControlKind::Button, {w - 222, 3, 100, 20}, L1(3));
  layer.CreateControl(kOptionsButton, ui::ControlKind::Button, {w - 117, 3, 80, 20}, L1(10));
  layer.CreateControl(kHelpButton, ui::ControlKind::Button, {w - 32, 3, 30, 20}, "?");
  layer.CreateControl(kEntryList, ui::ControlKind::List, {0, 25, w, h - 50}, "");
  layer.CreateControl(kHistoryToggle, ui::ControlKind::ToggleButton, {2, h - 20, 150, 20}, L1(6));
  layer.CreateControl(kAcknowledgeButton, ui::ControlKind::Button, {157, h - 20, 150, 20}, L1(7));
  layer.CreateControl(kCloseButton, ui::ControlKind::Button, {w - 122, h - 20, 120, 20}, L1(8));

  using Align = ui::Layer::Align;
  // Column widths are fields 1 to 4 of run.Cols, the "w0;w1;w2;w3;" text that Exit writes.
  layer.AddColumn(kEntryList, "", ParseNumber(FieldOf(run.Cols, 1)), Align::Centre);
  layer.AddColumn(kEntryList, L1(4) + " ", ParseNumber(FieldOf(run.Cols, 2)), Align::Centre);
  layer.AddColumn(kEntryList, "+", ParseNumber(FieldOf(run.Cols, 3)), Align::Centre);
  layer.AddColumn(kEntryList, L1(5), ParseNumber(FieldOf(run.Cols, 4)), Align::Left);
  layer.SetListColour(kEntryList, run.BGcolor);

  layer.CreateMenu(kHelpMenu);
  layer.AddMenuItem(kHelpMenu, kShowHelpCommand, L1(1));
  layer.AddMenuItem(kHelpMenu, kInfoCommand, L1(2));
  layer.CreateMenu(kOptionsMenu);
  layer.AddMenuItem(kOptionsMenu, kChooseSoundCommand, L1(11));
  layer.AddMenuItem(kOptionsMenu, kChooseColourCommand, L1(12));
  layer.CreateMenu(kEntryMenu);
  layer.AddMenuItem(kEntryMenu, kDoneCommand, L1(13));
}

void Program::Rebuild() {
  BuildOccurrences(run, entries, occurrences);
  layer.Show(kAcknowledgeButton, run.OverdueSeen);
  FillList();
  layer.SetFocus(kEntryList);
  run.AlertOnFill = false;
  layer.ShowWindow(kMainWindow, ui::ShowMode::Default);
  layer.Foreground(kMainWindow);
}

void Program::FillList() {
  std::vector<ui::ListRow> rows;
  rows.reserve(occurrences.list.size());
  int selected = -1;
  int alarm = 0;
  int row = 0;
  // The list is sorted by day, so rows of one day follow each other and
  // share their weekday and date texts.
  DayNumber formattedDay = 0;
  std::string weekday, date;
  for (const Occurrence& o : occurrences.list) {
    if (row == 0 || o.Day != formattedDay) {
      DateFromDay(holder, o.Day);
      weekday = FormatDate(holder, "ddd", setting.locale);
      date = FormatDate(holder, run.DateFormat, setting.locale);
      formattedDay = o.Day;
    }
    ui::ListRow cells;
    cells[0] = weekday;
    cells[1] = date;
    DayNumber difference = o.Day - run.Today;
    // The difference column shows the done marker, a blank for today, or the signed number of days
    // from today.
    if (o.IsDone == 1) cells[2] = kDoneDifference;
    else if (difference == 0) cells[2] = " ";
    else cells[2] = std::to_string(difference);
    cells[3] = o.Text;
    rows.push_back(std::move(cells));
    // A row is due when it falls on or before today and after run.Done. The last due row is
    // selected, and alarm is the highest Alert among due rows. With Today 100 and Done 98, rows
    // for days 99 (alert 1), 100 (alert 2) and 101 select row 1 with alarm 2.
    if (difference <= 0 && o.Day > run.Done) {
      selected = row;
      alarm = std::max<int>(alarm, o.Alert);
    }
    ++row;
  }
  layer.SetRows(kEntryList, std::move(rows));
  layer.StretchLastColumn(kEntryList);
  if (selected < 0) return;
  layer.SelectRow(kEntryList, selected);
  if (!run.AlertOnFill) return;
  // Alert 2 needs a sound file; without one it beeps as alert 1 does, and alert 0 stays silent.
  if (alarm == 2 && run.SoundFile.empty()) alarm = 1;
  if (alarm == 2) host.PlaySoundFile(run.SoundFile);
  else if (alarm == 1) host.Beep();
}

// Editor clicks come through here as well. Rebuild follows changes to entries, done marks, history
// or colour.
Program::Next Program::Dispatch(const ui::Event& event) {
  using ui::EventKind;
  switch (event.kind) {
    case EventKind::Click:
      switch (event.control) {
        case kHelpButton: layer.PopupMenu(kHelpMenu); return Next::WaitOn;
        case kOptionsButton: layer.PopupMenu(kOptionsMenu); return Next::WaitOn;
        case kNewButton: NewEntry(*this); return Next::WaitOn;
        case kCloseButton: return Next::Quit;
        case kHistoryToggle:
          ToggleHistory(run, layer.Checked(kHistoryToggle));
          return Next::Rebuild;
        case kAcknowledgeButton: AcknowledgeOverdue(run); return Next::Rebuild;
        case kRepeatBox: OnRepeatBox(*this); return Next::WaitOn;
        case kDeleteButton: DeleteEntry(*this); return Next::Rebuild;
        case kOkButton: return SaveEditor(*this) ? Next::Rebuild : Next::WaitOn;
        default: return Next::WaitOn;
      }
    case EventKind::ListActivate:
      // While the editor is open, a double click must not build a second editor over the current
      // record.
      if (!editorOpen) EditSelected(*this);
      return Next::WaitOn;
    case EventKind::ListRightClick: ShowEntryMenu(); return Next::WaitOn;
    case EventKind::MenuCommand:
      switch (event.command) {
        case kShowHelpCommand: ShowHelp(); return Next::WaitOn;
        case kInfoCommand: ShowInfo(); return Next::WaitOn;
        case kChooseSoundCommand: ChooseSound(); return Next::WaitOn;
        case kChooseColourCommand: ChooseBackground(); return Next::Rebuild;
        case kDoneCommand: ToggleDone(); return Next::Rebuild;
        default: return Next::WaitOn;
      }
    case EventKind::CloseRequest:
      // Closing the editor keeps an existing entry as it was but removes a new entry's provisional
      // record.
      if (event.window == kEditorWindow) {
        if (run.EditMode == 1) {
          CloseEditor(*this);
          return Next::WaitOn;
        }
        DeleteEntry(*this);
        return Next::Rebuild;
      }
      return CloseRequest();
    case EventKind::Terminate:
      // The session is ending: an editor still open is left as its close
      // box would leave it, and the list is kept as on CloseButton.
      if (editorOpen) {
        if (run.EditMode == 0) DeleteEntry(*this);
        else CloseEditor(*this);
      }
      return Next::Quit;
    case EventKind::Size:
    case EventKind::Activate: MainWindowProc(event); return Next::WaitOn;
  }
  return Next::WaitOn;
}

// This always quits. Answering No clears ListChanged so that SaveListAtExit writes nothing, while
// Yes leaves it set.
Program::Next Program::CloseRequest() {
  if (run.ListChanged && host.MessageBox(L1(9), "Almanor", kBoxYesNo) == kAnswerNo)
    run.ListChanged = false;
  return Next::Quit;
}

void Program::MainWindowProc(const ui::Event& event) {
  if (event.kind == ui::EventKind::Size && event.window == kMainWindow) {
    ui::Rect client = layer.ClientRect(kMainWindow);
    int w = client.width;
    int h = client.height;
    // Only a real change of client size moves the controls. The history and acknowledge buttons
    // keep their x and size and only follow the bottom edge.
    if (w == run.Width && h == run.Height) return;
    run.Width = w;
    run.Height = h;
    layer.Move(kNewButton, {w - 222, 3, 100, 20});
    layer.Move(kOptionsButton, {w - 117, 3, 80, 20});
    layer.Move(kHelpButton, {w - 32, 3, 30, 20});
    layer.Move(kEntryList, {0, 25, w, h - 50});
    layer.Move(kCloseButton, {w - 122, h - 20, 120, 20});
    ui::Rect history = layer.Geometry(kHistoryToggle);
    layer.Move(kHistoryToggle, {history.x, h - 20, history.width, history.height});
    ui::Rect acknowledge = layer.Geometry(kAcknowledgeButton);
    layer.Move(kAcknowledgeButton, {acknowledge.x, h - 20, acknowledge.width, acknowledge.height});
    layer.StretchLastColumn(kEntryList);
  } else if (event.kind == ui::EventKind::Activate && event.window == kMainWindow) {
    // Focus is read or set with the main window made current, then whichever window was current is
    // restored. Reactivation therefore returns focus to the control that held it at deactivation.
    int window = layer.CurrentWindow();
    layer.SetCurrentWindow(kMainWindow);
    if (!event.active) run.SavedFocus = layer.Focus();
    else if (run.SavedFocus >= 0) layer.SetFocus(run.SavedFocus);
    layer.SetCurrentWindow(window);
  }
}

void Program::ShowHelp() {
  std::string country = LocaleText(LocaleItem::EnglishCountryName, setting.locale, 30);
  // The country name is read into 30 characters, and only "Germany" selects the other help file.
  std::string_view name = country == "Germany" ? "Almanor-D.htm" : "Almanor.htm";
  host.OpenDocument(ProgramFile(setting.folder, name));
}

void Program::ShowInfo() {
  host.MessageBox(std::string(kMainTitle) + std::string(kVersionText), "Info", kBoxOk);
}

void Program::ChooseSound() {
  std::optional<std::string> chosen = host.OpenFile("Sound", L1(11), "*.wav", run.SoundFile);
  // A cancelled dialog leaves the sound unchanged. A chosen file marks the list changed and is
  // played once as a preview.
  if (!chosen) return;
  run.SoundFile = *chosen;
  run.ListChanged = true;
  host.PlaySoundFile(run.SoundFile);
}

void Program::ChooseBackground() {
  std::int32_t colour = host.ChooseColour(run.BGcolor, CustomColours);
  if (colour <= 0) return;
  run.BGcolor = colour;
  layer.SetListColour(kEntryList, colour);
}

void Program::ShowEntryMenu() {
  int row = layer.CurrentRow(kEntryList);
  if (row < 0 || static_cast<std::size_t>(row) >= occurrences.list.size()) return;
  // The clicked row becomes current so that kDoneCommand, if chosen, acts on this occurrence; the
  // check mark shows its present done state.
  occurrences.current = static_cast<std::size_t>(row);
  layer.SetMenuCheck(kDoneCommand, occurrences.list[occurrences.current].IsDone == 1);
  layer.PopupMenu(kEntryMenu);
}

void Program::ToggleDone() {
  if (occurrences.current >= occurrences.list.size()) return;
  Occurrence& o = occurrences.list[occurrences.current];
  entries.current = static_cast<std::size_t>(o.EntryIndex);
  ClearDoneMark(run, entries, occurrences);
  // The menu check still holds the state from before the toggle: checked clears the done state,
  // unchecked sets it. entries.current was pointed at the occurrence's entry first so that
  // ClearDoneMark and AppendDoneMark act on that entry.
  o.IsDone = layer.MenuChecked(kDoneCommand) ? 0 : 1;
  AppendDoneMark(1, run, entries, occurrences, holder);
}

void Program::SaveListAtExit() {
  if (!run.ListChanged) return;
  // errno is cleared so that a value left by an earlier call is not reported as the cause of this
  // save's failure.
  errno = 0;
  if (SaveEntries(entries, setting.folder)) return;
  int error = errno;
  std::string file = ProgramFile(setting.folder, kListFileName).string();
  std::string text = "The list could not be saved to " + file + ":\r\n" +
                     (error ? std::strerror(error) : "unknown error") +
                     "\r\nThe list file keeps what it held before.";
  host.MessageBox(text, "Almanor", kBoxExclamation);
}

void Program::Exit() {
  SaveListAtExit();
  settings.CurrentSection = "Main";
  std::string cols;
  for (int c = 0; c < 4; ++c) cols += std::to_string(layer.ColumnWidth(kEntryList, c)) + ";";
  bool minimised = layer.IsMinimised(kMainWindow);
  // A minimised window keeps the stored position, size and column widths instead of recording its
  // minimised frame.
  if (!minimised) {
    ui::Rect frame = layer.FrameRect(kMainWindow);
    run.WinX = frame.x;
    run.WinY = frame.y;
    run.Width = frame.width;
    run.Height = frame.height;
    run.Cols = cols;
  }
  if (!WriteExitSettings(run, settings, minimised)) {
    host.MessageBox("The settings could not be saved to " + settings.File().string() + ".",
                    "Almanor", kBoxExclamation);
  }
  layer.DestroyWindow(kEditorWindow);
  layer.DestroyWindow(kMainWindow);
}

int Program::Run() {
  if (!Start()) return 0;
  Rebuild();
  while (true) {
    Next next = Dispatch(layer.WaitEvent());
    if (next == Next::Quit) break;
    if (next == Next::Rebuild) Rebuild();
  }
  Exit();
  return 0;
}

bool Program::RunPending() {
  ui::Event event;
  // Takes only events already queued, without waiting. Once a Quit has run Exit, the quit flag
  // stops all further dispatching, and every later call returns true.
  while (!quit && layer.TakeEvent(event)) {
    Next next = Dispatch(event);
    if (next == Next::Quit) {
      quit = true;
      Exit();
    } else if (next == Next::Rebuild) {
      Rebuild();
    }
  }
  return quit;
}

}  // namespace almanor
