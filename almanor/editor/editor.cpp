/*
 * Runs the entry editor over the Program's state. EditSelected or NewEntry makes a record current
 * and sets the DateHolder; OpenEditor then builds the controls from that record's fields, which
 * FieldOf numbers 1 to 5: date, count, unit, text and alert. SaveEditor rebuilds the record from
 * the controls, and DeleteEntry removes it; both end in CloseEditor, which re-enables the main
 * window that OpenEditor disabled. run.EditMode tells the Program whether the open record is an
 * existing one (1) or a new provisional one (0).
 */
#include "almanor/editor/editor.h"

#include <algorithm>
#include <string>

#include "almanor/core/date_format.h"
#include "almanor/core/text.h"
#include "almanor/mainwindow/program.h"

namespace almanor {
namespace {

// A unit combo index maps to the letter at that position, because OpenEditor adds the combo's four
// items in this same order.
constexpr std::string_view kUnits = "YMWD";
constexpr std::string_view kCountToolTip = "number of..";

bool HasCurrentRecord(const Program& p) { return p.entries.current < p.entries.records.size(); }

}  // namespace

// A path ending in "chime.wav" gives "chime", and so does "\"chime.wav\"" with no folder. A name
// of four characters or fewer becomes empty.
std::string SoundName(std::string_view soundFile) {
  std::size_t cut = soundFile.find_last_of("\\/");
  std::string_view name = cut == std::string_view::npos ? soundFile : soundFile.substr(cut + 1);
  if (!name.empty() && name.front() == '"') name.remove_prefix(1);
  name = name.substr(0, name.find('"'));
  name.remove_suffix(std::min<std::size_t>(4, name.size()));
  return std::string(name);
}

void EditSelected(Program& p) {
  int row = p.layer.CurrentRow(kEntryList);
  if (row < 0 || static_cast<std::size_t>(row) >= p.occurrences.list.size()) return;
  p.occurrences.current = static_cast<std::size_t>(row);
  p.entries.current = static_cast<std::size_t>(p.occurrences.list[p.occurrences.current].EntryIndex);
  if (!HasCurrentRecord(p)) return;
  // The picker starts at the record's stored date from field 1, not at the occurrence's day.
  DayFromDateText(p.holder, FieldOf(p.entries.records[p.entries.current], 1));
  OpenEditor(p);
  p.layer.SetFocus(kOkButton);
  p.run.EditMode = 1;
}

void NewEntry(Program& p) {
  DateFromDay(p.holder, p.run.Today + 1);
  // The record reads date;0;;;2: no repeat, no unit, no text and alert 2. It is pushed first so
  // that OpenEditor finds it as the current record. With EditMode 0, closing or deleting removes
  // it again.
  p.entries.records.push_back(RecordDateText(p.holder) + ";0;;;2");
  p.entries.current = p.entries.records.size() - 1;
  OpenEditor(p);
  p.layer.SetText(kDeleteButton, p.L2(9));
  p.layer.SetFocus(kTextEdit);
  p.run.EditMode = 0;
}

void OpenEditor(Program& p) {
  if (!HasCurrentRecord(p)) return;
  const std::string record = p.entries.records[p.entries.current];
  ui::Layer& layer = p.layer;
  ui::Rect main = layer.FrameRect(kMainWindow);
  ui::WindowLayout layout;
  layout.title = p.L2(1);
  layout.x = main.x + 130;
  layout.y = main.y + 100;
  layout.width = 340;
  layout.height = 200;
  layout.owner = kMainWindow;
  layout.visible = false;
  // If this fails, nothing is built and editorOpen stays false. The window is created hidden and
  // is shown only once every control exists.
  if (!layer.CreateWindow(kEditorWindow, layout)) return;
  p.editorOpen = true;
  layer.EnableWindow(kMainWindow, false);

  using ui::ControlKind;
  layer.CreateControl(kTextEdit, ControlKind::Edit, {10, 15, 320, 23}, FieldOf(record, 4));
  layer.CreateControl(kDetailsFrame, ControlKind::Frame, {10, 40, 320, 115}, "");
  layer.CreateControl(kCaptionLabel, ControlKind::Label, {100, 65, 80, 20}, p.L1(4));

  layer.CreateControl(kDatePicker, ControlKind::DatePicker, {180, 59, 100, 24}, "DateTime");
  // The user's short date, with the full year, so that no date is ambiguous.
  layer.SetDatePicture(kDatePicker, WidenYearPicture(p.setting.locale.shortDatePicture));
  layer.SetDate(kDatePicker, p.holder.Year, p.holder.Month, p.holder.Day);

  layer.CreateControl(kRepeatBox, ControlKind::CheckBox, {30, 90, 145, 25}, p.L2(3));
  std::string count = FieldOf(record, 2);
  std::int32_t n = ParseNumber(count);
  // Any count of 1 or more ticks the repeat box. A count of 0 also disables the count and unit
  // controls below.
  layer.SetChecked(kRepeatBox, n >= 1);

  layer.CreateControl(kCountEdit, ControlKind::NumberEdit, {180, 90, 27, 23}, count);
  layer.SetToolTip(kCountEdit, kCountToolTip);

  layer.CreateControl(kUnitCombo, ControlKind::ComboList, {210, 90, 95, 110}, "");
  for (int i = 4; i <= 7; ++i) layer.AddItem(kUnitCombo, p.L2(i));
  std::size_t unit = kUnits.find(FieldOf(record, 3));
  // An empty unit field matches at position 0, since find of an empty string returns 0, so a new
  // entry shows the first unit.
  layer.Select(kUnitCombo, unit == std::string_view::npos ? -1 : static_cast<int>(unit));

  if (n == 0) {
    layer.Enable(kCountEdit, false);
    layer.Enable(kUnitCombo, false);
  }

  layer.CreateControl(kCaptionLabel, ControlKind::Label, {100, 125, 80, 20}, p.L2(11));
  layer.CreateControl(kAlertCombo, ControlKind::ComboList, {180, 122, 125, 110}, "");
  layer.AddItem(kAlertCombo, p.L2(13));
  layer.AddItem(kAlertCombo, p.L2(12));
  if (!p.run.SoundFile.empty()) layer.AddItem(kAlertCombo, SoundName(p.run.SoundFile));
  std::string alertField = FieldOf(record, 5);
  // Item positions are the stored alert values: 0 and 1 are the two texts, and 2 is the sound
  // name, which exists only when a sound file is set. A missing field reads as 1, and a stored 2
  // with no sound file falls back to 1.
  std::int32_t alert = ParseNumber(alertField.empty() ? "1" : alertField);
  if (alert == 2 && p.run.SoundFile.empty()) alert = 1;
  layer.Select(kAlertCombo, alert);

  layer.CreateControl(kDeleteButton, ControlKind::Button, {25, 165, 120, 25}, p.L2(8));
  layer.CreateControl(kOkButton, ControlKind::Button, {195, 165, 120, 25}, p.L2(10));
  layer.ShowWindow(kEditorWindow, ui::ShowMode::Normal);
  layer.Foreground(kEditorWindow);
}

void OnRepeatBox(Program& p) {
  bool ticked = p.layer.Checked(kRepeatBox);
  p.layer.Enable(kCountEdit, ticked);
  p.layer.Enable(kUnitCombo, ticked);
  if (ticked && p.layer.Text(kCountEdit) == "0") p.layer.SetText(kCountEdit, "1");
}

bool SaveEditor(Program& p) {
  if (!HasCurrentRecord(p)) return false;
  ui::Layer& layer = p.layer;
  int year = 0, month = 0, day = 0;
  layer.GetDate(kDatePicker, year, month, day);
  p.holder.Year = static_cast<std::int16_t>(year);
  p.holder.Month = static_cast<std::int16_t>(month);
  p.holder.Day = static_cast<std::int16_t>(day);
  DayNumber chosen = DayFromDate(p.holder);

  // A language file without the error texts still keeps a bad entry out,
  // with an empty message.
  std::string record = RecordDateText(p.holder) + ";";
  std::string error;
  bool invalid = false;
  // The checks run in the order count, past date, then empty text. Each sets error, so when
  // several fail, the empty-text message is the one shown.
  if (layer.Checked(kRepeatBox)) {
    std::int32_t n = ParseNumber(layer.Text(kCountEdit));
    // A count of 0 or less is stored as 1. A unit index outside 0..3 stores the first letter.
    if (n <= 0) n = 1;
    if (n > kMaxRepeatCount) {
      error = p.L3(5).empty() ? std::string(kCountErrorText) : p.L3(5);
      invalid = true;
    }
    int unit = layer.Selected(kUnitCombo);
    record += std::to_string(n) + ";";
    record += kUnits[static_cast<std::size_t>(unit < 0 || unit > 3 ? 0 : unit)];
    record += ";";
  } else {
    if (chosen < p.run.Today) {
      error = p.L3(3);
      invalid = true;
    }
    record += "0;;";
  }
  std::string text = layer.Text(kTextEdit);
  if (text.empty()) {
    error = p.L3(4);
    invalid = true;
  }
  if (invalid) {
    p.host.MessageBox(error, p.L3(1), kBoxExclamation);
    return false;
  }

  // Semicolons separate the record's fields, so any in the text become commas; a stored record
  // might read 2003.07.21;2;W;Dentist;1.
  std::replace(text.begin(), text.end(), ';', ',');
  record += text + ";" + std::to_string(layer.Selected(kAlertCombo));
  std::string& stored = p.entries.records[p.entries.current];
  const std::string before = stored;
  const bool changedBefore = p.run.ListChanged;
  stored = record;
  AppendDoneMark(p.run.EditMode, p.run, p.entries, p.occurrences, p.holder);
  // Storing an entry as it was is no change to the list file.
  p.run.ListChanged = p.run.EditMode == 1 && stored == before ? changedBefore : true;
  CloseEditor(p);
  return true;
}

void DeleteEntry(Program& p) {
  if (HasCurrentRecord(p))
    p.entries.records.erase(p.entries.records.begin() + static_cast<std::ptrdiff_t>(p.entries.current));
  p.run.ListChanged = true;
  CloseEditor(p);
}

void CloseEditor(Program& p) {
  p.layer.DestroyWindow(kEditorWindow);
  p.editorOpen = false;
  p.layer.EnableWindow(kMainWindow, true);
  p.layer.Foreground(kMainWindow);
  p.layer.SetCurrentWindow(kMainWindow);
}

}  // namespace almanor
