#pragma once
// A dialog backend for tests: it records every dialog in order and answers
// from a queue (questions only; an OK box takes none); with the queue empty
// it takes the default button. Windows are kept for inspection; their event
// loop takes its events from a script, and a loop that finds the script
// empty fails the test instead of waiting for ever.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/posted_events.h"
#include "platform/ui/retained_surface.h"

namespace platform::ui {

struct DialogRecord {
  std::string kind;   // "messagebox", "alert", "window", "title", "caption", "close", "focus"
  std::string title;
  std::string text;
  MessageBoxRequest request;  // for message boxes
  int answer = 0;
  // For "window" (when shown) and "close": the window as it stood, with its
  // geometry, and the texts its paint handler drew.
  WindowSpec layout;
  std::vector<DrawnText> painted;
};

// An event the operator causes, for the window shown last. Element -1 is
// the element with the focus.
struct ScriptedEvent {
  enum class Type { Press, Key, Close };
  Type type = Type::Press;
  int element = -1;
  int key = 0;
};

class ScriptedWindow;

class ScriptedBackend : public DialogBackend {
 public:
  void queueAnswer(int answer) { answers_.push_back(answer); }
  void queueKey(int key) { keys_.push_back(key); }
  void queueEvent(ScriptedEvent e) { events_.push_back(e); }
  void queuePress(int element = -1) { queueEvent({ScriptedEvent::Type::Press, element, 0}); }
  void queueKeyOn(int key, int element = -1) { queueEvent({ScriptedEvent::Type::Key, element, key}); }
  void queueCloseRequest() { queueEvent({ScriptedEvent::Type::Close, -1, 0}); }
  const std::vector<DialogRecord>& records() const { return records_; }
  void clear() { records_.clear(); answers_.clear(); keys_.clear(); events_.clear(); }
  // The kinds of the records in order, for checking a dialog sequence.
  std::vector<std::string> kinds() const;
  // The last record of a kind; throws when there is none.
  const DialogRecord& last(const std::string& kind) const;

  // The window opened last while it is open, else nullptr.
  ScriptedWindow* openWindow() const { return open_.empty() ? nullptr : open_.back(); }
  Size desktop{1024, 768};
  // What a window's frame adds to its client area.
  Size frame{8, 30};
  // Text sizes; by default 8 pixels a character and 16 high.
  RetainedSurface::Measure measure = [](const std::string&, const std::string& text) {
    return Size{static_cast<int>(8 * text.size()), 16};
  };
  Window* appWindow = nullptr;
  int kind = 3;

  int messageBox(const MessageBoxRequest& request) override;
  void alert(std::string_view text) override;
  std::unique_ptr<Window> createWindow(const WindowSpec& layout) override;
  Size desktopSize() override { return desktop; }
  std::unique_ptr<FocusHolder> focusHolder() override;
  int waitForKey(double seconds) override;
  void dispatchNextEvent() override;
  void postClose(Window& window) override;
  void postActivate(Window& window, int element) override;
  Size textExtent(const std::string& font, const std::string& text) override { return measure(font, text); }
  Window* applicationWindow() override { return appWindow; }
  int programKind() override { return kind; }

 private:
  friend class ScriptedWindow;
  bool isOpen(const ScriptedWindow* w) const;
  void record(DialogRecord r) { records_.push_back(std::move(r)); }
  std::deque<int> answers_;
  std::deque<int> keys_;
  std::deque<ScriptedEvent> events_;
  PostedEvents<ScriptedWindow> posted_;
  std::vector<DialogRecord> records_;
  std::vector<ScriptedWindow*> open_;
};

class ScriptedSurface : public RetainedSurface {
 public:
  using RetainedSurface::RetainedSurface;
  std::vector<DrawnText> painted;

 protected:
  void paint(const DrawnText& item) override { painted.push_back(item); }
};

// A window of the scripted backend: keeps its state for inspection and lets
// a test press its buttons and keys, which reach the handlers only while the
// element is enabled.
class ScriptedWindow : public Window {
 public:
  ScriptedWindow(ScriptedBackend& b, WindowSpec layout);
  ~ScriptedWindow() override;
  void setTitle(const std::string& title) override;
  void setCaption(int element, const std::string& caption) override;
  void setEnabled(int element, bool enabled) override;
  void setFocus(int element) override { focus = element; }
  void setModal(bool m) override { modal = m; }
  void onActivate(int element, std::function<void()> handler) override;
  void onKey(int element, std::function<void(int)> handler) override;
  int addElement(const ElementSpec& element) override;
  void setElementGeometry(int element, Point position, Size size) override;
  int tag(int element) const override { return layout.elements.at(element).tag; }
  int focusedElement() const override { return focus; }
  void show() override;
  void onClose(std::function<void()> handler) override { close_ = std::move(handler); }
  void onPaint(std::function<void()> handler) override { paint_ = std::move(handler); }
  Surface& surface() override { return surface_; }
  Point position() const override { return layout.position; }
  Size outerSize() const override { return layout.size; }
  Size clientSize() const override;
  void move(Point p) override { layout.position = p; }
  void resizeToClient(Size client) override;
  std::string title() const override { return layout.title; }
  Window* owner() const override { return layout.owner; }

  void press(int element);
  void key(int element, int code);
  void closeRequest();
  // Runs the paint handler, as an expose would.
  void paint();

  WindowSpec layout;  // with titles, captions and geometry as they stand now
  std::vector<bool> enabled;
  int focus = -1;
  bool modal = false;
  bool visible = false;

 private:
  DialogRecord snapshot(const std::string& kind) const;
  ScriptedBackend& backend_;
  std::vector<std::function<void()>> activate_;
  std::vector<std::function<void(int)>> keys_;
  std::function<void()> close_;
  std::function<void()> paint_;
  ScriptedSurface surface_;
};

// Installs a scripted backend for the life of the guard and restores the one
// before it afterwards.
class ScopedScriptedDialogs {
 public:
  ScopedScriptedDialogs();
  ~ScopedScriptedDialogs();
  ScriptedBackend& operator*() { return *backend_; }
  ScriptedBackend* operator->() { return backend_; }

 private:
  ScriptedBackend* backend_;
  std::unique_ptr<DialogBackend> previous_;
};

}  // namespace platform::ui
