#pragma once
// Notices that put a short text in front of the operator and wait until it
// is acknowledged, the plain information box, and the centring of windows.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/windows.h"

// A fixed-size notice: window title (default "OBAVEZNO PROCITAJ"), heading
// ("PAZNJA"), body with ";" between lines ("OPERACIJA SE NE PREPORUCUJE")
// and button caption ("      Enter      "); an empty text takes the default.
// Ends by its button, Enter or Esc on it, or a close request; returns 0.
// Leaves the date format "dd.mm.yyyy" in force.
int TablaTexta(std::optional<std::string> cNaslov_prozora = std::nullopt,
               std::optional<std::string> cNaslov_table = std::nullopt, std::optional<std::string> cText = std::nullopt,
               std::optional<std::string> cDugme = std::nullopt);

// A notice of five lines whose width follows the longest (8 pixels a
// character), with a close box; title default " STOP", caption
// "    Enter    ", icon resource 2. Returns 0; sets the date format too.
int c_natpis(const std::string& cT1, const std::string& cT2, const std::string& cT3, const std::string& cT4,
             const std::string& cT5, std::optional<std::string> cNaslov_prozora = std::nullopt,
             std::optional<std::string> cDugme = std::nullopt, std::optional<int> ikona = std::nullopt);

// The system information box without owner (title default "INFORMACIJA");
// 0 when it is closed.
int c_poruka(const std::string& poruka, std::optional<std::string> naslov = std::nullopt);

// The position that centres a window of aSize in aRefSize (the desktop),
// each coordinate truncated toward zero.
platform::ui::Point Center_Pos(platform::ui::Size aSize, platform::ui::Size aRefSize);

// The element positions c_natpis computes: window width for the five line
// lengths, and the button's x for that width and the button width.
int c_natpis_Width(const std::string& cT1, const std::string& cT2, const std::string& cT3, const std::string& cT4,
                   const std::string& cT5);
int c_natpis_ButtonX(int x1, int nDugme);

// The modal notice loop: shows the window modal with the focus on its
// button and handles events until the button is pressed, Enter or Esc is
// pressed on it, or the window is asked to close; then destroys it, gives
// the focus back and returns 0.
int NoticeLoop(std::unique_ptr<platform::ui::Window> oDlg, int oBtn);
