#pragma once
// Top-level windows as the window manager sees them: which buttons and
// menu their frame offers, where the frame (decoration included) lies, and
// when their pixels are really on the screen. Every window of the Qt
// backend, message boxes included, goes through here.
#include <QMargins>
#include <QPoint>
#include <QSize>

class QWidget;

namespace platform::ui::qt {

// What a window's frame offers the operator.
struct FrameStyle {
  bool systemMenu = true;  // the window menu and the close box
  bool resizable = true;   // a sizing border
  bool minimize = true;    // minimise and maximise buttons
  bool maximize = true;
};

// Sets the frame of a top-level window that is not shown yet. On X11 the
// window manager is also told through the Motif hints, since Qt's flags
// alone leave every button on the frame when a window asks for none.
void applyFrameStyle(QWidget* window, const FrameStyle& style);

// The width of the frame around the window's client area: what the window
// manager reports once the window is shown; before that, on X11, what it
// answers when asked; zero where there is no window manager or no answer.
QMargins frameMargins(QWidget* window);

// Places a top-level window so that its outer rectangle (frame included)
// has the top-left corner topLeft (Qt's screen coordinates) and, when given,
// the size outerSize. Before the window is shown, Qt places its client area
// where asked, so the frame's width is added here.
void setOuterGeometry(QWidget* window, QPoint topLeft, QSize outerSize = QSize());

// A frame the window draws itself, for windows whose frame must offer the
// operator nothing: window managers differ in what they let a window take
// off its frame (some keep every button whatever it asks), and a frame of
// its own also makes the outer size exact everywhere. It is a title bar
// with the window's title, which moves the window when dragged, and a thin
// border; the window manager adds nothing. Call before the window is shown;
// returns the client area, where the window's content goes.
inline constexpr int kOwnTitleBarHeight = 20;
inline constexpr int kOwnBorderWidth = 1;
QWidget* addOwnFrame(QWidget* window);

// The top-left corner that centres an outer size on the primary screen,
// each coordinate truncated toward zero.
QPoint centredOnScreen(QSize outerSize);

// Shows the window and returns once it is mapped, exposed and painted and
// the display has its pixels, so that a caller that then works for a long
// time without handling events leaves a painted window on the screen. On
// X11 the pixels of a window of fixed size also become its background, so the display
// restores them itself when another window uncovers it meanwhile (a window
// changed later shows its old picture there until the program repaints).
// Input events wait meanwhile. Gives up after timeoutMs (a window manager
// that never maps the window) and returns false then.
bool showPainted(QWidget* window, int timeoutMs = 5000);

// Waits until the display has carried out every request sent so far
// (X11: one round trip); nothing elsewhere.
void syncWithDisplay();

}  // namespace platform::ui::qt
