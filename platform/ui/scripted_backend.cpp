/*
 * Fakes the dialog backend for tests. Message boxes, alerts and window changes each append a
 * DialogRecord to one list, and answers and keys come from queues. Window events come first from
 * posted requests, then from the queued script, and go to the window opened last. Each
 * ScriptedWindow enters the backend's open list when created and leaves it in its destructor;
 * openWindow, focus restoring and event dispatch all depend on that list. A window's paint handler
 * draws into a ScriptedSurface, whose texts are copied into the records.
 */
#include "platform/ui/scripted_backend.h"

#include <algorithm>
#include <stdexcept>

namespace platform::ui {

int ScriptedBackend::messageBox(const MessageBoxRequest& request) {
  // Only questions take a scripted answer; an OK box never eats one.
  int answer = request.defaultAnswer();
  // An answer is taken only for a Yes/No box; with the queue empty the default button stands, so a
  // test that queues nothing gets every default.
  if (request.buttons == kButtonsYesNo && !answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  DialogRecord r;
  r.kind = "messagebox";
  r.title = request.title;
  r.text = request.text;
  r.request = request;
  r.answer = answer;
  // The request is kept whole, so a test can check its buttons and icon as well as its texts.
  record(std::move(r));
  return answer;
}

void ScriptedBackend::alert(std::string_view text) {
  DialogRecord r;
  r.kind = "alert";
  r.text = std::string(text);
  r.answer = kAnswerOk;
  record(std::move(r));
}

std::vector<std::string> ScriptedBackend::kinds() const {
  std::vector<std::string> out;
  for (const auto& r : records_) out.push_back(r.kind);
  return out;
}

// Searches from the newest record backwards, so with two "title" records the later one is
// returned.
const DialogRecord& ScriptedBackend::last(const std::string& kind) const {
  for (auto it = records_.rbegin(); it != records_.rend(); ++it)
    if (it->kind == kind) return *it;
  throw std::logic_error("no dialog record of kind " + kind);
}

namespace {
// Joins the non-empty captions with newlines and leaves no blank lines: captions "Save?", "" and
// "OK" give "Save?\nOK".
std::string captions(const WindowSpec& layout) {
  std::string body;
  for (const auto& e : layout.elements) {
    if (e.caption.empty()) continue;
    if (!body.empty()) body += "\n";
    body += e.caption;
  }
  return body;
}

class RecordedFocus : public FocusHolder {
 public:
  explicit RecordedFocus(std::function<void()> f) : f_(std::move(f)) {}
  void restore() override { f_(); }

 private:
  std::function<void()> f_;
};
}  // namespace

bool ScriptedBackend::isOpen(const ScriptedWindow* w) const {
  return std::find(open_.begin(), open_.end(), w) != open_.end();
}

std::unique_ptr<Window> ScriptedBackend::createWindow(const WindowSpec& layout) {
  auto w = std::make_unique<ScriptedWindow>(*this, layout);
  open_.push_back(w.get());
  // The window is registered before show, so openWindow already returns it while its first paint
  // runs.
  if (layout.visible) w->show();
  return w;
}

std::unique_ptr<FocusHolder> ScriptedBackend::focusHolder() {
  // The window and its focused element are captured now. Restoring puts that element back only if
  // the window is still in the open list, and records a "focus" entry either way.
  ScriptedWindow* w = openWindow();
  const int element = w ? w->focus : -1;
  return std::make_unique<RecordedFocus>([this, w, element] {
    if (w && isOpen(w)) w->focus = element;
    DialogRecord r;
    r.kind = "focus";
    r.text = "restored";
    record(std::move(r));
  });
}

// The wait time is ignored; an empty queue answers 0 at once instead of blocking.
int ScriptedBackend::waitForKey(double) {
  if (keys_.empty()) return 0;
  int k = keys_.front();
  keys_.pop_front();
  return k;
}

void ScriptedBackend::dispatchNextEvent() {
  // Posted close and activate requests are served before any scripted event, so a handler's
  // postClose takes effect on the next dispatch.
  if (posted_.dispatchOne(
          open_, [](ScriptedWindow& w) { w.closeRequest(); }, [](ScriptedWindow& w, int e) { w.press(e); }))
    return;
  ScriptedWindow* w = openWindow();
  // Throwing here makes a modal loop with an exhausted script fail the test rather than hang.
  if (events_.empty() || !w) throw std::logic_error("an event loop waits, but the script has no event left");
  ScriptedEvent e = events_.front();
  events_.pop_front();
  // Element -1 means the focused element: with focus 2, a queued press(-1) presses element 2. With
  // no focus (-1), press and key ignore the negative element.
  const int element = e.element >= 0 ? e.element : w->focus;
  switch (e.type) {
    case ScriptedEvent::Type::Press: w->press(element); break;
    case ScriptedEvent::Type::Key: w->key(element, e.key); break;
    case ScriptedEvent::Type::Close: w->closeRequest(); break;
  }
}

void ScriptedBackend::postClose(Window& window) {
  posted_.close(static_cast<ScriptedWindow*>(&window));
}

void ScriptedBackend::postActivate(Window& window, int element) {
  posted_.activate(static_cast<ScriptedWindow*>(&window), element);
}

// Every element starts enabled and the handler vectors are sized to match, keeping the per-element
// vectors as long as layout.elements. The surface measures through the backend's measure, read at
// each call, so changing measure affects windows already open.
ScriptedWindow::ScriptedWindow(ScriptedBackend& b, WindowSpec s)
    : layout(std::move(s)), enabled(layout.elements.size(), true), backend_(b),
      activate_(layout.elements.size()), keys_(layout.elements.size()),
      surface_([&b](const std::string& font, const std::string& text) { return b.textExtent(font, text); }) {}

ScriptedWindow::~ScriptedWindow() {
  // Only a window that was shown leaves a "close" record. Removing it from the open list keeps
  // openWindow and focus restoring away from a destroyed window.
  if (visible) backend_.record(snapshot("close"));
  auto& open = backend_.open_;
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

DialogRecord ScriptedWindow::snapshot(const std::string& kind) const {
  DialogRecord r;
  r.kind = kind;
  r.title = layout.title;
  r.text = captions(layout);
  r.layout = layout;
  r.painted = surface_.painted;
  return r;
}

void ScriptedWindow::show() {
  if (visible) return;
  visible = true;
  // Painting before recording lets the "window" record carry the texts the paint handler drew.
  paint();
  backend_.record(snapshot("window"));
}

void ScriptedWindow::paint() {
  // Clearing first leaves only the latest paint in painted. The handler is copied so it survives
  // the paint handler being replaced through onPaint while it runs.
  surface_.painted.clear();
  if (paint_) {
    auto handler = paint_;
    handler();
  }
}

Size ScriptedWindow::clientSize() const {
  // Outer size minus the backend's frame: with the default frame of 8 by 30, an outer 400 by 300
  // gives a client of 392 by 270.
  return {layout.size.width - backend_.frame.width, layout.size.height - backend_.frame.height};
}

void ScriptedWindow::resizeToClient(Size client) {
  // The inverse of clientSize: a client of 392 by 270 sets the outer size back to 400 by 300.
  layout.size = {client.width + backend_.frame.width, client.height + backend_.frame.height};
}

void ScriptedWindow::setTitle(const std::string& title) {
  layout.title = title;
  DialogRecord r;
  r.kind = "title";
  r.title = title;
  backend_.record(std::move(r));
}

void ScriptedWindow::setCaption(int element, const std::string& caption) {
  // at() throws for an element that does not exist, before anything is recorded.
  layout.elements.at(element).caption = caption;
  DialogRecord r;
  r.kind = "caption";
  r.title = layout.title;
  r.text = caption;
  backend_.record(std::move(r));
}

// Enabling records nothing; it only gates press and key.
void ScriptedWindow::setEnabled(int element, bool e) { enabled.at(element) = e; }

void ScriptedWindow::onActivate(int element, std::function<void()> handler) {
  activate_.at(element) = std::move(handler);
}

void ScriptedWindow::onKey(int element, std::function<void(int)> handler) { keys_.at(element) = std::move(handler); }

int ScriptedWindow::addElement(const ElementSpec& element) {
  // The four per-element vectors grow together; the returned index works with every other
  // per-element call.
  layout.elements.push_back(element);
  enabled.push_back(true);
  activate_.emplace_back();
  keys_.emplace_back();
  return static_cast<int>(layout.elements.size()) - 1;
}

void ScriptedWindow::setElementGeometry(int element, Point position, Size size) {
  layout.elements.at(element).position = position;
  layout.elements.at(element).size = size;
}

void ScriptedWindow::press(int element) {
  // A copy, since the handler may close (destroy) this window.
  if (element >= 0 && enabled.at(element) && activate_.at(element)) {
    auto handler = activate_[element];
    handler();
  }
}

void ScriptedWindow::key(int element, int code) {
  // The same guard as press: a negative, disabled or handler-less element drops the key.
  if (element >= 0 && enabled.at(element) && keys_.at(element)) {
    auto handler = keys_[element];
    handler(code);
  }
}

void ScriptedWindow::closeRequest() {
  // Without a close handler a close request does nothing and the window stays open.
  if (close_) {
    auto handler = close_;
    handler();
  }
}

ScopedScriptedDialogs::ScopedScriptedDialogs() {
  auto b = std::make_unique<ScriptedBackend>();
  // The raw pointer is taken before b is moved into setDialogBackend, which hands back the backend
  // installed before.
  backend_ = b.get();
  previous_ = setDialogBackend(std::move(b));
}

// The backend that was installed before the guard goes back in.
ScopedScriptedDialogs::~ScopedScriptedDialogs() { setDialogBackend(std::move(previous_)); }

}  // namespace platform::ui
