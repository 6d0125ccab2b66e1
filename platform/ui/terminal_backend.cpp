/*
 * Runs dialogs and windows on a text terminal. Message boxes print a block and read answer lines;
 * windows print their title and texts, and each input line becomes a button press, key or close
 * request. TerminalBackend keeps the open windows, newest last: createWindow adds each
 * TerminalWindow, and its destructor removes it. dispatchNextEvent serves posted requests first
 * and otherwise asks the operator of the newest window. Printed text passes through terminalLines,
 * which turns line breaks into newlines and converts the CP1252 text to UTF-8.
 */
#include "platform/ui/terminal_backend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <string>

#include "platform/text/cp1252.h"
#include "platform/ui/retained_surface.h"

namespace platform::ui {
namespace {

std::string lower(std::string s) {
  // The cast to unsigned char comes first, since std::tolower is undefined for negative char
  // values such as CP1252 letters above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trimmed(const std::string& s) {
  // Only spaces, tabs and CR are stripped, so a line read from a CRLF stream loses its CR; a line
  // made only of these becomes empty.
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// CR LF, and a lone CR or LF, end a line on the terminal.
std::string terminalLines(std::string_view cp1252) {
  std::string out;
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    char c = cp1252[i];
    if (c == '\r') {
      out += '\n';
      // A CR swallows the LF after it, and a lone LF passes unchanged: "a\r\nb\rc\nd" becomes
      // "a\nb\nc\nd".
      if (i + 1 < cp1252.size() && cp1252[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  // The UTF-8 conversion comes last, after the line breaks are handled in the single-byte text.
  return text::cp1252ToUtf8(out);
}

// The icon of a box, which a terminal cannot show, named after its title.
std::string severityMark(int icon) {
  switch (icon) {
    case kIconStop: return " [stop]";
    case kIconQuestion: return " [pitanje]";
    case kIconExclamation: return " [upozorenje]";
    case kIconInformation: return " [informacija]";
    default: return "";
  }
}

}  // namespace

TerminalBackend::TerminalBackend() : TerminalBackend(std::cin, std::cout) {}

void TerminalBackend::printBlock(std::string_view title, std::string_view body, std::string_view mark) {
  // Title and body both pass through terminalLines, and the mark follows the closing ===, as in
  // "=== T === [stop]".
  out_ << "=== " << terminalLines(title) << " ===" << mark << '\n' << terminalLines(body) << '\n';
}

int TerminalBackend::messageBox(const MessageBoxRequest& r) {
  printBlock(r.title, r.text, severityMark(r.icon));
  // Any button set other than Yes/No is treated as OK. One line is read and ignored, and even the
  // end of input answers OK.
  if (r.buttons != kButtonsYesNo) {
    out_ << "[OK] " << std::flush;
    std::string line;
    std::getline(in_, line);
    out_ << '\n';
    return kAnswerOk;
  }
  // The default answer is shown in capitals, so a box that defaults to No prompts "[Da/NE] ".
  const bool defaultNo = r.defaultAnswer() == kAnswerNo;
  for (;;) {
    out_ << (defaultNo ? "[Da/NE] " : "[DA/Ne] ") << std::flush;
    std::string line;
    // End of input takes the default instead of asking again, so a closed input cannot loop for
    // ever.
    if (!std::getline(in_, line)) {
      out_ << '\n';
      return r.defaultAnswer();
    }
    // Matching ignores case and surrounding blanks: " DA\r" becomes "da" and answers Yes.
    std::string a = lower(trimmed(line));
    if (a.empty()) return r.defaultAnswer();
    if (a == "y" || a == "yes" || a == "d" || a == "da") return kAnswerYes;
    if (a == "n" || a == "no" || a == "ne") return kAnswerNo;
    // Anything else asks again, as a box would stay until a button is
    // pressed, and says what is understood.
    out_ << "Odgovor: d, da, y ili yes za DA; n, ne ili no za NE; prazan red za "
         << (defaultNo ? "NE" : "DA") << ".\n";
  }
}

void TerminalBackend::alert(std::string_view text) {
  // An alert goes through messageBox with only the text set, so it prints and waits exactly as a
  // box with the request's defaults would.
  MessageBoxRequest r;
  r.text = std::string(text);
  messageBox(r);
}

namespace {
class TerminalSurface : public RetainedSurface {
 public:
  using RetainedSurface::RetainedSurface;
  std::vector<DrawnText> painted;

 protected:
  void paint(const DrawnText& item) override { painted.push_back(item); }
};

// "~Da" is shown as "Da": the shortcut mark means nothing on a terminal.
std::string choiceCaption(const std::string& caption) {
  std::string out;
  for (char c : caption)
    if (c != '~') out += c;
  return trimmed(out);
}
}  // namespace

class TerminalWindow : public Window {
 public:
  TerminalWindow(TerminalBackend& t, WindowSpec layout)
      : t_(t), layout_(std::move(layout)), activate_(layout_.elements.size()), keys_(layout_.elements.size()),
        surface_([&t](const std::string& font, const std::string& text) { return t.textExtent(font, text); }) {
    // A terminal window has no frame, so its client size and outer size are the same;
    // resizeToClient keeps them equal.
    client_ = layout_.size;
  }
  ~TerminalWindow() override {
    // Only a shown window prints a closing line. Removing it from the open list keeps
    // dispatchNextEvent from reaching a destroyed window.
    if (shown_) t_.out() << "--- " << terminalLines(layout_.title) << " ---\n" << std::flush;
    auto& open = t_.open_;
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
  }
  void setTitle(const std::string& title) override {
    layout_.title = title;
    // Each title change prints at once as a new heading, since a printed line cannot be changed.
    t_.out() << "=== " << terminalLines(title) << " ===\n" << std::flush;
  }
  void setCaption(int element, const std::string& caption) override {
    layout_.elements.at(element).caption = caption;
    // An empty caption is stored but prints nothing.
    if (!caption.empty()) t_.out() << terminalLines(caption) << '\n' << std::flush;
  }
  // The enabled state lives in the element's foreground field. A disabled element gets -2, which
  // buttons() leaves out of the numbered choices; enabling sets -1.
  void setEnabled(int element, bool enabled) override { layout_.elements.at(element).foreground = enabled ? -1 : -2; }
  void setFocus(int element) override { focus_ = element; }
  // Modality changes nothing here: only the newest open window is ever asked.
  void setModal(bool) override {}
  void onActivate(int element, std::function<void()> handler) override { activate_.at(element) = std::move(handler); }
  void onKey(int element, std::function<void(int)> handler) override { keys_.at(element) = std::move(handler); }
  int addElement(const ElementSpec& element) override {
    layout_.elements.push_back(element);
    // The handler vectors grow with the element list so their indices stay aligned.
    activate_.emplace_back();
    keys_.emplace_back();
    // A text added to a window on show appears below what it showed.
    if (shown_ && element.kind == ElementSpec::Kind::Text && !element.caption.empty())
      t_.out() << terminalLines(element.caption) << '\n' << std::flush;
    return static_cast<int>(layout_.elements.size()) - 1;
  }
  void setElementGeometry(int element, Point position, Size size) override {
    layout_.elements.at(element).position = position;
    layout_.elements.at(element).size = size;
  }
  int tag(int element) const override { return layout_.elements.at(element).tag; }
  int focusedElement() const override { return focus_; }
  void show() override;
  void onClose(std::function<void()> handler) override { close_ = std::move(handler); }
  void onPaint(std::function<void()> handler) override { paint_ = std::move(handler); }
  Surface& surface() override { return surface_; }
  Point position() const override { return layout_.position; }
  Size outerSize() const override { return layout_.size; }
  Size clientSize() const override { return client_; }
  void move(Point p) override { layout_.position = p; }
  void resizeToClient(Size client) override {
    client_ = client;
    layout_.size = client;
  }
  std::string title() const override { return layout_.title; }
  Window* owner() const override { return layout_.owner; }

  void markShown() { shown_ = true; }
  // One line of input turned into the operator's event.
  void askOperator();
  void activate(int element) {
    // Out-of-range or unbound elements are ignored, so a posted activate for an element without a
    // handler does nothing.
    if (element < 0 || element >= static_cast<int>(activate_.size()) || !activate_[element]) return;
    auto h = activate_[element];  // the handler may close this window
    h();
  }
  void closeRequest() {
    // Without a close handler the window ignores the request and stays open.
    if (!close_) return;
    auto h = close_;
    h();
  }

 private:
  // Returns the indices of the enabled buttons in layout order; choice n in the prompt is the n-th
  // of them.
  std::vector<int> buttons() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < layout_.elements.size(); ++i) {
      const auto& e = layout_.elements[i];
      if (e.kind == ElementSpec::Kind::Button && e.foreground != -2) out.push_back(static_cast<int>(i));
    }
    return out;
  }
  // Enter or Esc for the element with the focus: its key handler when it has
  // one, otherwise what the key does in a dialog.
  void key(int code) {
    // The focused element's own key handler takes every key first, Enter and Esc included.
    if (focus_ >= 0 && keys_.at(focus_)) {
      auto h = keys_[focus_];
      h(code);
      return;
    }
    if (code == kKeyEsc) {
      closeRequest();
      return;
    }
    if (code != kKeyEnter) return;  // a function key nobody handles
    const auto b = buttons();
    // Enter presses the focused element when it is a button, else the first enabled button. With
    // the focus on a text and buttons at 3 and 4, Enter activates 3.
    if (focus_ >= 0 && layout_.elements.at(focus_).kind == ElementSpec::Kind::Button) activate(focus_);
    else if (!b.empty()) activate(b.front());
  }

  TerminalBackend& t_;
  WindowSpec layout_;
  Size client_;
  std::vector<std::function<void()>> activate_;
  std::vector<std::function<void(int)>> keys_;
  std::function<void()> close_;
  std::function<void()> paint_;
  TerminalSurface surface_;
  int focus_ = -1;
  bool shown_ = false;
};

void TerminalWindow::show() {
  if (shown_) return;
  shown_ = true;
  // Cleared so the printed block holds only this paint's texts.
  surface_.painted.clear();
  if (paint_) {
    auto h = paint_;
    h();
  }
  // Texts as they read on the window: from the top down, then left to right.
  struct Line {
    int y, x;
    std::string text;
  };
  std::vector<Line> lines;
  for (const auto& d : surface_.painted) lines.push_back({d.at.y, d.at.x, d.text});
  // stable_sort keeps the drawing order among texts with equal y.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.y > b.y; });
  std::string body;
  // Lines are joined with "\r\n" because printBlock passes the body through terminalLines, which
  // turns each into one line break.
  for (const auto& l : lines) body += (body.empty() ? "" : "\r\n") + l.text;
  for (const auto& e : layout_.elements) {
    // The captions of text and edit elements follow the painted texts; button captions are left
    // for the prompt.
    if ((e.kind != ElementSpec::Kind::Text && e.kind != ElementSpec::Kind::Edit) || e.caption.empty()) continue;
    body += (body.empty() ? "" : "\r\n") + e.caption;
  }
  // A later show returns at the top without printing again, and so does a window that createWindow
  // already printed and marked shown.
  t_.printBlock(layout_.title, body);
  t_.out() << std::flush;
}

void TerminalWindow::askOperator() {
  const auto b = buttons();
  std::string prompt;
  for (std::size_t i = 0; i < b.size(); ++i)
    prompt += "[" + std::to_string(i + 1) + "] " + choiceCaption(layout_.elements[b[i]].caption) + "  ";
  // Esc is offered when the window takes close requests or has several buttons; otherwise only
  // Enter. Buttons "~Da" and "~Ne" give "[1] Da  [2] Ne  [0] Esc > ".
  prompt += close_ || b.size() > 1 ? "[0] Esc > " : "[Enter] > ";
  // The prompt is built in CP1252, like the captions, and converted once.
  t_.out() << text::cp1252ToUtf8(prompt) << std::flush;
  std::string line;
  if (!std::getline(t_.in(), line)) {
    t_.out() << '\n';
    // End of input is a close request when the window takes one, else a press of the first enabled
    // button. With neither, no answer can come, so it throws.
    if (close_) closeRequest();
    else if (!b.empty()) activate(b.front());
    else throw std::runtime_error("end of input while a window waits for the operator");
    return;
  }
  t_.out() << '\n';
  const std::string a = lower(trimmed(line));
  if (a.empty()) return key(kKeyEnter);
  if (a == "0" || a == "esc") return key(kKeyEsc);
  // An "f" with one or two digits is a function key: "f5" gives kKeyF1 + 4. "f0" and "f13" fall
  // through the later checks, and the operator is asked again.
  if (a.size() >= 2 && a.size() <= 3 && a[0] == 'f' && a.find_first_not_of("0123456789", 1) == std::string::npos) {
    const int n = std::stoi(a.substr(1));
    if (n >= 1 && n <= 12) return key(kKeyF1 + n - 1);
  }
  // Fewer than three digits keeps stoul in range. With two buttons, "2" presses the second and "7"
  // asks again; "0" was taken as Esc above.
  if (a.find_first_not_of("0123456789") == std::string::npos && a.size() < 3) {
    const std::size_t n = std::stoul(a);
    if (n >= 1 && n <= b.size()) return activate(b[n - 1]);
  }
  // Anything else asks again.
}

std::unique_ptr<Window> TerminalBackend::createWindow(const WindowSpec& layout) {
  auto w = std::make_unique<TerminalWindow>(*this, layout);
  open_.push_back(w.get());
  // A hidden window prints nothing now; its show() prints it later.
  if (!layout.visible) return w;
  std::string body;
  // Unlike show(), this prints every non-empty caption, button captions included, and runs no
  // paint handler.
  for (const auto& e : layout.elements) {
    if (e.caption.empty()) continue;
    if (!body.empty()) body += "\r\n";
    body += e.caption;
  }
  printBlock(layout.title, body);
  out_ << std::flush;
  // Marked shown, the window prints nothing more on show() and prints its closing line when
  // destroyed.
  w->markShown();
  return w;
}

void TerminalBackend::dispatchNextEvent() {
  if (posted_.dispatchOne(
          open_, [](TerminalWindow& w) { w.closeRequest(); }, [](TerminalWindow& w, int e) { w.activate(e); }))
    return;
  // Throws rather than read a line that no window would receive.
  if (open_.empty()) throw std::runtime_error("an event loop waits with no window open");
  open_.back()->askOperator();
}

void TerminalBackend::postClose(Window& window) {
  posted_.close(static_cast<TerminalWindow*>(&window));
}

void TerminalBackend::postActivate(Window& window, int element) {
  posted_.activate(static_cast<TerminalWindow*>(&window), element);
}

Size TerminalBackend::textExtent(const std::string&, const std::string& text) {
  // Every byte counts as one cell whatever the font, so "Da" measures 16 by 16.
  return {static_cast<int>(8 * text.size()), 16};
}

namespace {
class NoFocus : public FocusHolder {
 public:
  void restore() override {}
};
}  // namespace

// A terminal keeps no focus between windows, so restoring does nothing.
std::unique_ptr<FocusHolder> TerminalBackend::focusHolder() { return std::make_unique<NoFocus>(); }

int TerminalBackend::waitForKey(double seconds) {
  // Only the process's own standard input can be polled; a test's stream
  // answers at once.
  if (&in_ != &std::cin) {
    std::string line;
    // A line read counts as Enter; end of input answers 0.
    return std::getline(in_, line) ? kKeyEnter : 0;
  }
  pollfd p{STDIN_FILENO, POLLIN, 0};
  // The wait is converted to milliseconds and truncated: 0.0015 s waits 1 ms, and zero or a
  // negative time polls without waiting.
  int ms = seconds <= 0 ? 0 : static_cast<int>(seconds * 1000);
  // A timeout or a poll error answers 0 without reading a line.
  if (::poll(&p, 1, ms) <= 0) return 0;
  std::string line;
  return std::getline(in_, line) ? kKeyEnter : 0;
}

}  // namespace platform::ui
