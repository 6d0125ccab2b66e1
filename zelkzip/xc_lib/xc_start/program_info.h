#pragma once
// Program information: which program file runs, its version, where its data
// lies, how it was started and what kind of program it is, and the window
// that shows it.
#include <string>

#include "platform/ui/windows.h"

// The program file's modification date, "YYYY-MM-DD"; "" when the file
// cannot be found by its own path.
std::string Gde_Ver();
// The program kind the toolkit reports, as text.
std::string Gde_Tip();
// The public value prametar, or "nema parametra" (stored back) when empty.
std::string Gde_Par();
// The eight lines of the information, each ended by CR LF.
std::string X_info1();

// Opens the information window, modal, and returns at once; its OK button
// (the only way out: it has no close box) calls Izlaz when the caller's
// event loop delivers the press.
void X_info();
// Makes the window modeless and destroys it. Returns 0.
int Izlaz(platform::ui::Window* oDlg);
// Whether an information window is open (for a caller's event loop).
bool X_info_open();
