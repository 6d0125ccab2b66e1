#pragma once
// The about window of the dialog library: the program's name, its version
// and its maker, acknowledged with OK.

#include <string>

// Modal; ends by OK, Enter or Esc on it, or a close request. Returns 0.
int O_programu();

// The maker as the server table's default record names it, without the
// stars around it: "ZELK Systems Software".
std::string O_programu_Autor();
