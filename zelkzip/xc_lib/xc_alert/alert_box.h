#pragma once
// The alert box: a modal window with an optional icon, a text of one or more
// lines (";" separates them) and a row of up to five buttons. It sizes
// itself to its text and buttons, centres itself over its owner and returns
// the number of the button picked, 0 when closed or left with Esc.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/windows.h"

// Sizes and positions of the layout; fractions are kept until a window or
// a text is placed, where they are truncated.
struct AlertPos {
  double x = 0;
  double y = 0;
};
struct AlertSize {
  double width = 0;
  double height = 0;
};

// One text line: where its text starts, the text, its width and height.
struct AlertLine {
  AlertPos pos;
  std::string text;
  double width = 0;
  double height = 0;
};

// The text layout: the drawing surface, the retained segment holding the
// drawn text (0 until the first paint), the lines and the attribute set, of
// which only element 1, the text colour, is set (-1: unset).
struct AlertText {
  platform::ui::Surface* surface = nullptr;
  int segment = 0;
  std::vector<AlertLine> aLines;
  std::array<int, 12> aAttr{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The alert being shown (only one at a time), the button picked in it, and
// the message text's font and colour.
struct AlertState {
  platform::ui::Window* oDlg_alert = nullptr;
  int nSelect_alert = 0;
  std::string TEXT_FONT;
  int TEXT_COLOR = platform::ui::kColorBlue;
};
AlertState& ALERT();

// oOwner: the window it belongs to and is centred over; none: the
// application's main window, or the desktop when there is none.
// aCaption: "~" marks the shortcut letter; the first five are used; an
// empty list gives "~Ok". cFont: "CB", "C", "HB", "H" (by prefix), else the
// default message font. cBoja: "R" dark red, "B" dark blue, else blue.
int AlertBox(platform::ui::Window* oOwner = nullptr, std::optional<std::string> cText = std::nullopt,
             std::optional<std::vector<std::string>> aCaption = std::nullopt, std::optional<int> nSysIcon = std::nullopt,
             std::optional<std::string> cTitle = std::nullopt, std::optional<std::string> cFont = std::nullopt,
             std::optional<std::string> cBoja = std::nullopt);

// The font preset and palette colour of the font and colour codes.
std::string AlertBox_Font(const std::optional<std::string>& cFont);
int AlertBox_Color(const std::optional<std::string>& cBoja);

// Fills aText from the text (lines cut at ";", an empty line becomes one
// blank, a rest of blanks ends it) measured in the surface's font; returns
// {widest line, sum of line heights plus 2 each}.
AlertSize PrepareText(platform::ui::Surface& oPS, AlertText& aText, std::string cText);
// Places the lines of a text block at aPos of size aSize: centred without an
// icon, left-aligned with one.
void AdjustPos(AlertPos aPos, AlertSize aSize, AlertText& aText, std::optional<int> nSysIcon);
// Draws the lines, from a retained segment made on the first call.
void Repaint(AlertText& aText);
// Centres the window over its owner (or places it at aPos relative to the
// owner), walking up through the owner's parents to the desktop.
void MoveToOwner(platform::ui::Window& oDlg, std::optional<AlertPos> aPos = std::nullopt);
// The position that centres aSize in aRefSize, truncated toward zero.
AlertPos CenterPos(AlertSize aSize, AlertSize aRefSize);
// The part of cText before the first cSep, leaving the rest after it in
// cText; without cSep the whole text, leaving it empty.
std::string CutStr(const std::string& cSep, std::string& cText);
// Esc posts a close request to the alert, Enter an activation of the button
// that got the key.
void KeyHandler(int nKey, platform::ui::Window& oDlg, int oButton, const std::vector<int>& aButtons);
