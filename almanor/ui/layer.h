#pragma once
// Almanor's window-and-control layer: windows and controls addressed by
// number, one event queue, popup menus by number with check marks. Texts
// are Windows-1252 bytes; positions and sizes are pixels from the top-left
// corner of the parent's client area, except a window's own position,
// which is its outer frame's top-left corner on the screen. Nothing of the
// toolkit beneath shows through this header, so the program's logic reads
// as windows and controls.
#include <array>
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace almanor::ui {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

enum class ControlKind {
  Label,         // static text
  BoldLabel,     // static text in the bold variant of the default font
  Button,        // push button
  ToggleButton,  // push button that stays pressed until clicked again
  CheckBox,
  Edit,          // single-line edit
  NumberEdit,    // single-line edit that takes digits only
  Frame,         // group frame without caption
  ComboList,     // drop-down list, not editable
  DatePicker,    // a date with a calendar popup
  List,          // report list: grid lines, full-row single selection
};

enum class EventKind {
  Click,           // a button, toggle button or check box was clicked
  ListActivate,    // double click on a row, or Enter in the list
  ListRightClick,  // right click in the list
  MenuCommand,     // an item of a popup menu was chosen
  CloseRequest,    // the window's close box, Alt+F4 or the window manager
  Terminate,       // the session asks the program to end (SIGTERM, SIGINT)
  Size,            // the client area changed size (delivered to the hook only)
  Activate,        // the window was activated or left (delivered to the hook only)
};

struct Event {
  EventKind kind = EventKind::Click;
  int window = 0;
  int control = -1;
  int command = -1;
  bool active = false;  // Activate: true when activated, false when left
};

enum class ShowMode {
  Normal,   // show, not minimised
  Restore,  // bring back from minimised and show
  Default,  // show in whatever state the window is
  Hide,
};

struct WindowLayout {
  std::string title;
  int x = 0;  // outer frame, screen pixels
  int y = 0;
  int width = 0;   // client area
  int height = 0;
  bool sizable = false;     // sizing border and minimise box
  int owner = -1;           // window that owns this one, -1 none
  bool visible = false;     // shown at once
};

// The list's rows: four texts per row. Held by the list as given and turned
// into the toolkit's text only for the rows on screen.
using ListRow = std::array<std::string, 4>;

class Layer {
 public:
  Layer();
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  // The font every control created afterwards gets.
  void SetDefaultFont(std::string_view family, int points);
  // The program's icon for its windows (a file; missing means none).
  void SetIcon(const std::string& file);

  // Windows. A new window becomes the current one: controls are created in
  // it and found in it first.
  bool CreateWindow(int window, const WindowLayout& layout);
  void DestroyWindow(int window);
  bool HasWindow(int window) const;
  void SetCurrentWindow(int window);
  int CurrentWindow() const;
  void ShowWindow(int window, ShowMode mode);
  void Foreground(int window);
  void EnableWindow(int window, bool enabled);
  bool IsMinimised(int window) const;
  Rect FrameRect(int window) const;  // x, y of the outer frame; client width, height
  Rect ClientRect(int window) const;

  // Controls, by id. Ids may repeat for static texts; the first made wins
  // a lookup. A control is looked for in the current window, then in all.
  bool CreateControl(int id, ControlKind kind, const Rect& where, std::string_view text);
  bool HasControl(int id) const;
  void SetText(int id, std::string_view text);
  std::string Text(int id) const;
  void Enable(int id, bool enabled);
  bool IsEnabled(int id) const;
  void Show(int id, bool visible);
  bool IsVisible(int id) const;
  void Move(int id, const Rect& where);
  Rect Geometry(int id) const;
  void SetFocus(int id);
  int Focus() const;  // the focused control of the current window, -1 none
  void SetChecked(int id, bool checked);
  bool Checked(int id) const;
  void SetToolTip(int id, std::string_view text);

  // Drop-down lists.
  void AddItem(int id, std::string_view text);
  void Select(int id, int index);  // -1 or out of range: no selection
  int Selected(int id) const;
  int ItemCount(int id) const;
  std::string ItemText(int id, int index) const;

  // Date pickers, shown in a date picture of the Windows picture language.
  void SetDatePicture(int id, std::string_view picture);
  void SetDate(int id, int year, int month, int day);
  void GetDate(int id, int& year, int& month, int& day) const;

  // Lists.
  enum class Align { Left, Centre };
  void AddColumn(int id, std::string_view header, int width, Align align);
  int ColumnWidth(int id, int column) const;
  void SetColumnWidth(int id, int column, int width);
  // The last column takes the width the others leave (at least its header).
  void StretchLastColumn(int id);
  void SetRows(int id, std::vector<ListRow> rows);
  int RowCount(int id) const;
  std::string CellText(int id, int row, int column) const;
  int CurrentRow(int id) const;  // the focused row, -1 none
  void SelectRow(int id, int row);
  // A Windows colour value (red in the low byte) as background of the rows.
  void SetListColour(int id, std::int32_t colour);

  // Popup menus by number; items carry their command number.
  void CreateMenu(int menu);
  void AddMenuItem(int menu, int command, std::string_view text);
  void SetMenuCheck(int command, bool checked);
  bool MenuChecked(int command) const;
  // Opens the menu one pixel left of and above the mouse cursor, after
  // bringing the current window to the front; a chosen item arrives as a
  // MenuCommand event.
  void PopupMenu(int menu);
  bool MenuOpen(int menu) const;

  // The event queue. Size and Activate go to the hook at once, as they
  // happen; the others wait in the queue.
  void SetHook(std::function<void(const Event&)> hook);
  void Post(const Event& event);
  bool TakeEvent(Event& event);  // without waiting
  Event WaitEvent();             // runs the toolkit until an event is queued

  // The toolkit's window of a control or window, for the toolkit's own
  // dialogs and for tests (a QWidget*).
  void* NativeControl(int id) const;
  void* NativeWindow(int window) const;
  void* ForegroundNative() const;
  void* NativeMenu(int menu) const;

  struct Impl;  // the toolkit's side, in layer.cpp

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace almanor::ui
