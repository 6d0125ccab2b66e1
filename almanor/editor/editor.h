#pragma once
// Almanor's entry editor: the second window, in which the user makes,
// changes or deletes one entry. It acts on the Program's state and is
// dispatched by the Program's event loop.
#include <cstdint>
#include <string>
#include <string_view>

namespace almanor {

class Program;

// The repeat counts the editor stores. Larger counts would carry a step
// beyond the last valid date within a few steps, and for months the
// stepping could not end at all.
inline constexpr std::int32_t kMaxRepeatCount = 9999;

// Said when the count is too large and the language file has no text for it.
inline constexpr std::string_view kCountErrorText = "The repeat count must be a number from 1 to 9999.";

// Opens the editor on the list's current row; nothing when no row is current.
void EditSelected(Program& p);

// Appends a provisional record for tomorrow and opens the editor on it.
void NewEntry(Program& p);

// Builds the editor window for the current record, with the date that the
// caller left in the program's DateHolder.
void OpenEditor(Program& p);

// After every click on the repeat box.
void OnRepeatBox(Program& p);

// Checks the input and stores the record; true when stored and closed.
bool SaveEditor(Program& p);

// Deletes the current record (a new entry's provisional one) and closes.
void DeleteEntry(Program& p);

// Closes the editor without storing and returns to the main window.
void CloseEditor(Program& p);

// The name of the sound file as the alert list shows it: after the last
// folder separator, a leading double quote skipped, up to a double quote,
// without its last four characters (".wav").
std::string SoundName(std::string_view soundFile);

}  // namespace almanor
