#pragma once
// Dialogs on a terminal: the title and the text printed as they stand (CR LF
// shown as line breaks), the box's icon named after the title ("=== T ===
// [stop]"), answers read as lines from standard input. y, yes, d, da answer
// Yes; n, no, ne answer No; an empty line or the end of input takes the
// default button; any other line repeats the answers understood and asks
// again.
#include <cstdio>
#include <deque>
#include <istream>
#include <ostream>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/posted_events.h"

namespace platform::ui {

class TerminalWindow;

// Windows made hidden print when shown, with what their paint handler draws.
// When an event loop waits, the window shown last offers its buttons as
// numbered choices: a number presses that button, an empty line is Enter
// and 0 (or "esc") is Esc for the element with the focus, as f1 to f12 are
// the function keys; the end of input
// is a close request, or presses the first button of a window that takes
// none.
class TerminalBackend : public DialogBackend {
 public:
  TerminalBackend(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
  TerminalBackend();  // standard input and output
  int messageBox(const MessageBoxRequest& request) override;
  void alert(std::string_view text) override;

  // A window prints its title and texts when it opens and a line when it
  // closes; buttons cannot be pressed on a terminal.
  std::unique_ptr<Window> createWindow(const WindowSpec& layout) override;
  Size desktopSize() override { return {1024, 768}; }
  std::unique_ptr<FocusHolder> focusHolder() override;
  // Any line typed counts as Enter.
  int waitForKey(double seconds) override;
  void dispatchNextEvent() override;
  void postClose(Window& window) override;
  void postActivate(Window& window, int element) override;
  // A character cell: 8 pixels wide, 16 high.
  Size textExtent(const std::string& font, const std::string& text) override;
  int programKind() override { return 2; }

 protected:
  void printBlock(std::string_view title, std::string_view text, std::string_view mark = {});
  friend class TerminalWindow;
  std::ostream& out() { return out_; }
  std::istream& in() { return in_; }

 private:
  std::istream& in_;
  std::ostream& out_;
  std::vector<TerminalWindow*> open_;
  PostedEvents<TerminalWindow> posted_;
};

}  // namespace platform::ui
