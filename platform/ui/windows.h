#pragma once
// The dialog toolkit of the runtime: a modal window made of static texts
// and push buttons, as the programs' dialogs describe them. Geometry is in
// the programs' own terms: pixels, a position is the distance of an
// element's lower-left corner from the lower-left corner of its parent,
// y growing upwards; a window's size includes its frame. Backends convert
// to their own coordinates in one place.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

struct Size {
  int width = 0;
  int height = 0;
};

struct Point {
  int x = 0;
  int y = 0;
};

// Colour indices of the 16-colour palette; -1 leaves the default.
inline constexpr int kColorDefaultBackground = 0;
inline constexpr int kColorBlue = 1;
inline constexpr int kColorDarkBlue = 9;
inline constexpr int kColorDarkRed = 10;

// Fonts are named by numbered presets of a font table, optionally with the
// bold style suffix appended ("118.108"); the faces are the backend's.
inline constexpr const char* kFontStandardDialog = "118.108";

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
// Function keys F1..F12: kKeyF1 + n - 1, apart from every character code.
inline constexpr int kKeyF1 = 0x10001;
inline constexpr int kKeyF10 = kKeyF1 + 9;
inline constexpr int kKeyF11 = kKeyF1 + 10;

// The offset that centres a length in a reference length, truncated toward
// zero (negative when the reference is the shorter).
inline double centredOffset(double size, double reference) { return std::trunc((reference - size) / 2); }

// Icon resources of the programs.
inline constexpr int kIconProgram = 1;
inline constexpr int kIconNotice = 2;
inline constexpr int kBitmapLogo = 11;
inline constexpr int kIconNetwork = 100;
inline constexpr int kIconPrinter = 101;

// Push-button groups: the first button opens a group, the last closes it.
enum class ButtonGroup { None, First, Inside, Last };

struct ElementSpec {
  // Icon shows an icon resource; Panel is a raised box whose colours and
  // font its contained elements take; Edit is a multi-line text field whose
  // caption is its contents (lines scroll sideways unless wordWrap).
  enum class Kind { Text, Button, Icon, Panel, Edit };
  Kind kind = Kind::Text;
  Point position;
  Size size;
  std::string caption;        // Windows-1252
  int foreground = -1;        // palette index
  int background = -1;
  std::string font;           // preset name, "" for the window's font
  bool wordWrap = false;      // texts: wrap at word boundaries, left and top
  bool onDrawingArea = false; // placed on the client area rather than the frame
  int resource = 0;           // icons: the icon resource
  int container = -1;         // a panel element this one lies in (and is clipped by)
  // Edit fields.
  bool readOnly = false;      // the operator can move, select and copy, not change
  int backgroundRgb = -1;     // 0xRRGGBB, beyond the palette; -1 leaves the default
  // Buttons.
  bool tabStop = false;
  bool preselect = false;     // shown as the default button while it has the focus
  ButtonGroup group = ButtonGroup::None;
  int tag = 0;                // a number the program gives the button
  bool fitCaption = false;    // the platform sizes it to its caption
};

class Window;

// A window's frame: a fixed dialog frame (border style 4) cannot be resized;
// a sizing frame can, and offers minimise and maximise besides.
enum class Border { FixedDialog, Sizing };

struct WindowSpec {
  std::string title;
  Point position;             // of the frame's lower-left corner, on the desktop
  Size size;                  // the frame's outer size
  bool taskbar = true;
  bool systemMenu = false;    // without it there is no window menu and no close box
  Border border = Border::FixedDialog;
  std::string font;           // of the drawing area
  std::vector<ElementSpec> elements;
  Window* owner = nullptr;  // the window it belongs to; none: the desktop
  int icon = 0;               // title-bar icon resource, 0 for none
  bool minimizeButton = false;  // also on a fixed dialog frame
  bool maximizeButton = false;
  bool visible = true;        // false: made hidden, shown by Window::show()
};

// A drawing surface bound to a window's client area. Text drawn inside a
// retained segment is kept and painted again whenever the segment is drawn,
// so a paint handler replays it.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual void setFont(const std::string& preset) = 0;
  virtual void setColor(int paletteIndex) = 0;
  // The size of the text in the surface's font.
  virtual Size textExtent(const std::string& text) = 0;
  virtual int openSegment() = 0;  // its id, never 0
  virtual void drawText(Point at, const std::string& text) = 0;
  virtual void closeSegment() = 0;
  virtual void drawSegment(int id) = 0;
  virtual void destroySegment(int id) = 0;
};

// An open window. Destroying it closes it. Element indices follow
// WindowSpec::elements.
class Window {
 public:
  virtual ~Window() = default;
  virtual void setTitle(const std::string& title) = 0;
  virtual void setCaption(int element, const std::string& caption) = 0;
  virtual void setEnabled(int element, bool enabled) = 0;
  virtual void setFocus(int element) = 0;
  // Modal for the application: the program's other windows take no input.
  virtual void setModal(bool modal) = 0;
  // Called when the button is pressed.
  virtual void onActivate(int element, std::function<void()> handler) = 0;
  // Called with the key code for keys pressed while the element has focus.
  // Other keys keep their normal effect afterwards; Enter and Esc are the
  // handler's alone.
  virtual void onKey(int element, std::function<void(int key)> handler) = 0;

  // Adds an element after the window was made; its index.
  virtual int addElement(const ElementSpec& element) = 0;
  virtual void setElementGeometry(int element, Point position, Size size) = 0;
  virtual int tag(int element) const = 0;
  virtual int focusedElement() const = 0;  // -1 when none has the focus
  virtual void show() = 0;
  // A close request (close box, window system, or posted) calls the handler,
  // which decides; without one the request is ignored.
  virtual void onClose(std::function<void()> handler) = 0;
  // The paint handler of the client area.
  virtual void onPaint(std::function<void()> handler) = 0;
  virtual Surface& surface() = 0;

  // Geometry, in the programs' terms (see above).
  virtual Point position() const = 0;
  virtual Size outerSize() const = 0;
  virtual Size clientSize() const = 0;
  virtual void move(Point position) = 0;
  // Gives the window the outer size whose client area is the size given.
  virtual void resizeToClient(Size client) = 0;
  virtual std::string title() const = 0;
  // The parent window; nullptr when it is the desktop.
  virtual Window* parent() const { return nullptr; }
  // The window this one belongs to; nullptr for the desktop.
  virtual Window* owner() const = 0;
  virtual bool isDialog() const { return true; }
};

// Who had the input focus, so that it can be given back.
class FocusHolder {
 public:
  virtual ~FocusHolder() = default;
  virtual void restore() = 0;
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  // Creates and shows the window; it is on the screen and painted before
  // this returns, since the caller may then work for a long time without
  // handling events.
  virtual std::unique_ptr<Window> createWindow(const WindowSpec& layout) = 0;
  virtual Size desktopSize() = 0;
  virtual std::unique_ptr<FocusHolder> focusHolder() = 0;
  // Handles events until a key is pressed or the time is up; the key code,
  // or 0 when none came.
  virtual int waitForKey(double seconds) = 0;

  // The event loop: waits for the next event and lets its target handle it.
  virtual void dispatchNextEvent() = 0;
  // Queue a close request to the window, or an activation of its element.
  virtual void postClose(Window& window) = 0;
  virtual void postActivate(Window& window, int element) = 0;
  // The size of a text in a font preset, as the windows draw it.
  virtual Size textExtent(const std::string& fontPreset, const std::string& text) = 0;
  // The application's main window; nullptr when the program has none.
  virtual Window* applicationWindow() { return nullptr; }
  // What kind of program runs: 1 full-screen text, 2 text in a window,
  // 3 graphical.
  virtual int programKind() = 0;
};

}  // namespace platform::ui
