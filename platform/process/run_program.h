#pragma once
// "Start a program and wait until it ends", for a Windows command line.
//
// A well-known Windows program is mapped to a host program:
//   NOTEPAD.EXE  ZELK_NOTEPAD when set, otherwise a graphical text editor on
//                PATH when a display is present, otherwise $VISUAL or
//                $EDITOR in the terminal.
//   WORDPAD.EXE  ZELK_WORDPAD when set, otherwise a word processor on PATH
//                when a display is present, otherwise what NOTEPAD.EXE is.
// A program named by a DOS path starts when that file is a host executable.
// Arguments that are DOS paths (and relative DOS names of existing files)
// are handed over as host paths, one argument each, never through a shell. Host editors read UTF-8: a Windows-1252 file
// with letters beyond ASCII reaches the editor as a read-only UTF-8 copy,
// removed when the editor ends; the file itself is never changed.
#include <string>
#include <string_view>
#include <vector>

namespace platform::process {

// Splits a command line the way Windows programs read it: blanks separate,
// double quotes group.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// Whether a Windows program maps to a host program that can be started.
bool hostProgramAvailable(std::string_view windowsProgram);

// The program's exit status, or -1 when it could not be started (no editor
// found, program unknown or missing). For NOTEPAD.EXE the rest of the line
// is one file name, blanks included, as Notepad reads it.
int runAndWait(std::string_view commandLine);

// The same with the arguments already apart, for paths that hold blanks.
int runAndWait(std::string_view program, const std::vector<std::string>& arguments);

}  // namespace platform::process
