#pragma once
// The text viewers the programs start by their Windows paths. Notepad and
// WordPad at their well-known paths are virtual: they "exist" when the host
// program they map to is available (run_program.h). Any other program path
// is a real file, and counts as a program only when it is a host
// executable.
#include <optional>
#include <string_view>

namespace platform::process {

inline constexpr const char* kNotepadPath = "C:\\Windows\\NOTEPAD.EXE";
inline constexpr const char* kWordpadPath = "C:\\Program Files\\Accessories\\WORDPAD.EXE";

// For the two virtual paths (matched without regard to case), whether their
// host program is available; nothing for any other path.
std::optional<bool> virtualProgramExists(std::string_view dosPath);

// Whether the path names a program that can be started: a virtual one with
// its host program, or a host executable file.
bool programExists(std::string_view dosPath);

}  // namespace platform::process
