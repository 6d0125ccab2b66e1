#pragma once
// The dialog backend on Qt Widgets, for a desktop with a display.
#include <string>

#include "platform/ui/dialogs.h"

namespace platform::ui::qt {

// How a program's windows present themselves to the desktop: the
// program's name (the window class), the name of its desktop file, which
// task bars use to find its icon and name, and its window icon (a file or
// Qt resource path; an SVG needs Qt's SVG plugin). Empty parts are left out.
struct AppIdentity {
  std::string name = "zelk";
  std::string desktopFileName;
  std::string iconPath;
};

class QtBackend : public DialogBackend {
 public:
  // Makes the QApplication when the process has none; gives the program's
  // windows its identity.
  explicit QtBackend(const AppIdentity& identity = {});
  int messageBox(const MessageBoxRequest& request) override;
  void alert(std::string_view text) override;
  std::unique_ptr<Window> createWindow(const WindowSpec& layout) override;
  Size desktopSize() override;
  std::unique_ptr<FocusHolder> focusHolder() override;
  int waitForKey(double seconds) override;
  void dispatchNextEvent() override;
  void postClose(Window& window) override;
  void postActivate(Window& window, int element) override;
  Size textExtent(const std::string& font, const std::string& text) override;
  int programKind() override { return 3; }
};

// Chooses the backend for a program: the terminal when ZELK_UI=terminal or
// when no display is present (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM
// all unset), Qt otherwise. Returns the name of the one installed.
const char* installBackendFromEnvironment(const AppIdentity& identity = {});

}  // namespace platform::ui::qt
