/*
 * Implements the toolkit's Window on Qt Widgets: a QtWindow is a FixedDialog whose client area
 * holds a Canvas beneath every control and one widget per element. Element indices key four
 * parallel sequences (widgets_, activate_, filters_ and layout_.elements), which addElement grows
 * together. Each element gets a KeyFilter, and grouped buttons also share a GroupFilter. The
 * programs' coordinates count from the lower left and include the frame, so margins and
 * topFromBottom convert every position and size. Handlers are copied before they run because they
 * may destroy the window, and the destructor clears them and leaves deleting the widgets to the
 * event loop.
 */
#include "platform/ui/qt/qt_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/text/cp1252.h"
#include "platform/ui/qt/qt_controls.h"
#include "platform/ui/qt/qt_icons.h"
#include "platform/ui/qt/window_frame.h"
#include "platform/ui/retained_surface.h"

namespace platform::ui::qt {
namespace {

// Return and Enter both give kKeyEnter, and F1 to F12 give consecutive codes from kKeyF1, so F3
// gives kKeyF1 + 2. Any other key gives the first UTF-16 unit of its text, or Qt's key number when
// it types nothing, as Shift does.
int keyCode(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyEnter;
    case Qt::Key_Escape: return kKeyEsc;
    default: break;
  }
  if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) return kKeyF1 + (e->key() - Qt::Key_F1);
  const QString t = e->text();
  return t.isEmpty() ? e->key() : t.at(0).unicode();
}

// A dialog that Esc does not end and whose close requests go to the
// program, which decides.
class FixedDialog : public QDialog {
 public:
  explicit FixedDialog(QWidget* owner) : QDialog(owner, Qt::Dialog) {}
  // Empty so that Esc, which QDialog turns into reject, leaves the window open.
  void reject() override {}
  std::function<void()> closeHandler;

 protected:
  void closeEvent(QCloseEvent* e) override {
    // The request is always refused here, so the window stays until the program acts on it in its
    // handler.
    e->ignore();
    if (closeHandler) {
      auto h = closeHandler;  // the handler may destroy the window
      h();
    }
  }
};

// Installed on every element's widget; it hands each key press, as a code from keyCode, to the
// handler set by onKey.
class KeyFilter : public QObject {
 public:
  std::function<void(int)> handler;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !handler) return false;
    const int code = keyCode(static_cast<QKeyEvent*>(e));
    auto h = handler;  // the handler may close the window
    h(code);
    // Enter and Esc are the handler's; other keys keep their normal effect.
    return code == kKeyEnter || code == kKeyEsc;
  }
};

// The arrow keys move the focus among the buttons of one group.
class GroupFilter : public QObject {
 public:
  // The buttons of one group, in the order they were added.
  std::vector<QWidget*> members;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    int step = 0;
    if (key == Qt::Key_Right || key == Qt::Key_Down) step = 1;
    else if (key == Qt::Key_Left || key == Qt::Key_Up) step = -1;
    if (!step) return false;
    const auto it = std::find(members.begin(), members.end(), o);
    if (it == members.end()) return false;
    const int n = static_cast<int>(members.size());
    const int i = static_cast<int>(it - members.begin());
    // Wraps at both ends. With 3 members, Right on the last (i = 2) gives (2 + 1 + 3) % 3 = 0, and
    // Left on the first gives (0 - 1 + 3) % 3 = 2; adding n keeps the left operand from going
    // negative.
    members[(i + step + n) % n]->setFocus(Qt::TabFocusReason);
    return true;
  }
};

class QtSurface;

// The client area: it lies under every control and runs the window's paint
// handler with a painter open.
class Canvas : public QWidget {
 public:
  explicit Canvas(QWidget* parent) : QWidget(parent) {}
  std::function<void()> paintHandler;
  QPainter* painter = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!paintHandler) return;
    QPainter p(this);
    // The pointer is set only while the handler runs, so QtSurface::paint can tell whether it is
    // inside a paint. It points to a local and must be cleared before p goes out of scope.
    painter = &p;
    auto h = paintHandler;
    h();
    painter = nullptr;
  }
};

// A RetainedSurface that measures text with qtTextExtent and draws each item onto the canvas.
class QtSurface : public RetainedSurface {
 public:
  explicit QtSurface(Canvas* canvas)
      : RetainedSurface([](const std::string& font, const std::string& text) { return qtTextExtent(font, text); }),
        canvas_(canvas) {}

 protected:
  // Outside a paint there is no painter: the canvas is painted again, and
  // its paint handler draws.
  void paint(const DrawnText& item) override {
    // The QPointer becomes null once the canvas is destroyed, and drawing is then skipped.
    if (!canvas_) return;
    QPainter* p = canvas_->painter;
    if (!p) {
      canvas_->update();
      return;
    }
    const QFont font = item.font.empty() ? canvas_->font() : presetFont(item.font);
    // Measured with the same preset as the font chosen above, so the box matches the text drawn in
    // it.
    const Size extent = qtTextExtent(item.font.empty() ? "" : item.font, item.text);
    p->setFont(font);
    p->setPen(item.color >= 0 ? paletteColor(item.color) : canvas_->palette().color(QPalette::WindowText));
    const QRect box(item.at.x, topFromBottom(canvas_->height(), item.at.y, extent.height), extent.width + 1,
                    extent.height);
    p->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, qtText(item.text));
  }

 private:
  QPointer<Canvas> canvas_;
};

// The smallest outer width setClient allows, frame included.
inline constexpr int kMinimumOuterWidth = 120;

// Nothing removes elements, so an index returned by addElement stays valid for the window's life.
class QtWindow : public Window {
 public:
  QtWindow(const WindowSpec& layout, Size desktop) : layout_(layout), desktop_(desktop) {
    QWidget* owner = layout.owner ? qtWidgetOf(*layout.owner) : nullptr;
    dialog_ = new FixedDialog(owner);
    dialog_->setObjectName("zelkWindow");
    // Lets postQtActivate find this object from the widget alone; the destructor clears it.
    dialog_->setProperty("zelkWindow", QVariant::fromValue(static_cast<void*>(this)));
    dialog_->setWindowTitle(qtText(layout.title));
    if (layout.icon) dialog_->setWindowIcon(resourceIcon(layout.icon));
    if (!layout.font.empty()) dialog_->setFont(presetFont(layout.font));
    // Qt::Tool keeps the window off the taskbar.
    if (!layout.taskbar) dialog_->setWindowFlag(Qt::Tool);
    // The size given includes the frame. A window without a system menu
    // draws its own frame, which offers the operator nothing; any other gets
    // the window manager's, and its client area is what that leaves inside.
    if (!layout.systemMenu) {
      client_ = addOwnFrame(dialog_);
      ownFrame_ = true;
    } else {
      FrameStyle frame;
      frame.systemMenu = true;
      const bool sizing = layout.border == Border::Sizing;
      frame.resizable = sizing;
      frame.minimize = sizing || layout.minimizeButton;
      frame.maximize = sizing || layout.maximizeButton;
      applyFrameStyle(dialog_, frame);
      client_ = dialog_;
    }
    // The canvas is a child of client_ at its origin, and setClient gives it its size.
    canvas_ = new Canvas(client_);
    canvas_->setObjectName("clientArea");
    surface_ = std::make_unique<QtSurface>(canvas_);
    // With the manager's frame on X11, the dialog is not yet shown, so this may ask the window
    // manager for its frame and wait up to half a second for the answer.
    const QMargins m = margins();
    // layout.size is the outer size: 300 by 200 with margins of 4 left, 26 top, 4 right and 4
    // bottom leaves a client area of 292 by 170.
    setClient({layout.size.width - m.left() - m.right(), layout.size.height - m.top() - m.bottom()});
    // Comes after setClient because move needs the final outer height.
    move(layout.position);
    // The elements are taken out and added again one by one, so each gets its widget, filter and
    // index through addElement. A container must come before the elements inside it, since
    // widgets_.at would throw otherwise.
    std::vector<ElementSpec> elements = std::move(layout_.elements);
    layout_.elements.clear();
    for (const auto& e : elements) addElement(e);
    // An empty text with a colour is a panel: it lies behind the others.
    for (std::size_t i = 0; i < layout_.elements.size(); ++i) {
      const auto& e = layout_.elements[i];
      if (e.kind == ElementSpec::Kind::Text && e.caption.empty() && e.background >= 0) widgets_[i]->lower();
    }
    // Lowered last, so the canvas lies under the panels that were lowered just before.
    canvas_->lower();
    if (layout.visible) show();
  }

  ~QtWindow() override {
    // When Qt has already destroyed the dialog, there is nothing left to tear down.
    if (!dialog_) return;
    // Handlers of this object must not run once it is gone; the widgets go
    // later, since a handler of this window may be what closes it.
    dialog_->closeHandler = nullptr;
    canvas_->paintHandler = nullptr;
    for (auto* f : filters_) f->handler = nullptr;
    // Cuts the clicked connections, whose lambdas hold this, so a click already queued cannot
    // reach a destroyed object.
    for (QWidget* w : widgets_) QObject::disconnect(w, nullptr, nullptr, nullptr);
    dialog_->setProperty("zelkWindow", QVariant());
    dialog_->hide();
    // The dialog, and every widget and filter parented to it, goes once control returns to the
    // event loop, after any handler of this window that is still running.
    dialog_->deleteLater();
  }

  QWidget* widget() const { return dialog_; }

  void setTitle(const std::string& title) override {
    layout_.title = title;
    dialog_->setWindowTitle(qtText(title));
    // Handles pending non-input events so the new title takes effect before the caller goes on.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  void setCaption(int element, const std::string& caption) override {
    // Here and below, at throws std::out_of_range for an index that addElement never returned.
    layout_.elements.at(element).caption = caption;
    QWidget* w = widgets_.at(element);
    // Buttons turn the "~" shortcut marker into Qt's through buttonText; labels and text areas
    // take the plain converted text.
    if (auto* b = qobject_cast<QPushButton*>(w)) b->setText(buttonText(caption));
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(qtText(caption));
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setPlainText(qtText(caption));
    // Draws now rather than on the next pass of the event loop.
    w->repaint();
  }
  void setEnabled(int element, bool enabled) override { widgets_.at(element)->setEnabled(enabled); }
  void setFocus(int element) override {
    // Activating the window first lets the focus reach the widget when another window is active.
    dialog_->activateWindow();
    widgets_.at(element)->setFocus();
  }
  void setModal(bool modal) override {
    modal_ = modal;
    dialog_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  }
  void onActivate(int element, std::function<void()> handler) override {
    activate_.at(element) = std::move(handler);
  }
  void onKey(int element, std::function<void(int)> handler) override {
    filters_.at(element)->handler = std::move(handler);
  }

  int addElement(const ElementSpec& e) override {
    // The index is the count before adding, so the first element is 0.
    const int index = static_cast<int>(widgets_.size());
    // A container names a panel added earlier. Its widget becomes the parent, and the element's
    // position then counts from that panel's lower left.
    QWidget* parent = e.container >= 0 ? widgets_.at(e.container) : client_;
    QWidget* w = makeControl(e, parent);
    w->setObjectName(QString("element%1").arg(index));
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      // Capturing the index rather than a handler lets onActivate set or replace the handler after
      // the button exists.
      QObject::connect(b, &QPushButton::clicked, [this, index] { activate(index); });
    }
    auto* f = new KeyFilter;
    // Parented to the widget, the filter is deleted along with it.
    f->setParent(w);
    w->installEventFilter(f);
    widgets_.push_back(w);
    activate_.emplace_back();
    filters_.push_back(f);
    layout_.elements.push_back(e);
    placeControl(w, e, e.position, e.size);
    if (e.kind == ElementSpec::Kind::Button) joinGroup(index);
    // A child added to a window that is already shown stays hidden until it is shown. Children
    // added before the dialog appears are shown with it.
    if (dialog_->isVisible()) w->show();
    return index;
  }
  void setElementGeometry(int element, Point position, Size size) override {
    auto& e = layout_.elements.at(element);
    e.position = position;
    e.size = size;
    placeControl(widgets_.at(element), e, position, size);
  }
  int tag(int element) const override { return layout_.elements.at(element).tag; }
  // -1 when nothing has focus or the focused widget is not one of the element widgets.
  int focusedElement() const override {
    QWidget* f = QApplication::focusWidget();
    for (std::size_t i = 0; i < widgets_.size(); ++i)
      if (widgets_[i] == f) return static_cast<int>(i);
    return -1;
  }
  void show() override {
    if (dialog_->isVisible()) return;
    // Applies the modality that setModal has not already set, since modal_ starts true.
    if (modal_) dialog_->setWindowModality(Qt::ApplicationModal);
    // The caller may work next without handling events.
    showPainted(dialog_);
  }
  void onClose(std::function<void()> handler) override { dialog_->closeHandler = std::move(handler); }
  void onPaint(std::function<void()> handler) override {
    // Schedules a repaint so the new handler draws.
    canvas_->paintHandler = std::move(handler);
    canvas_->update();
  }
  Surface& surface() override { return *surface_; }

  Point position() const override {
    // A hidden window reports the point last passed to move.
    if (!dialog_->isVisible()) return wanted_;
    const QRect g = dialog_->frameGeometry();
    // Turns the top of the frame into a bottom-left origin: on a desktop 768 high, a frame at y
    // 100 that is 200 high gives 468.
    return {g.x(), desktop_.height - g.y() - g.height()};
  }
  Size outerSize() const override {
    const QMargins m = margins();
    return {client_->width() + m.left() + m.right(), client_->height() + m.top() + m.bottom()};
  }
  Size clientSize() const override { return {client_->width(), client_->height()}; }
  void move(Point p) override {
    wanted_ = p;
    // The wanted point is the frame's lower left, so the frame's top lies one outer height above
    // it.
    const QPoint topLeft(p.x, topFromBottom(desktop_.height, p.y, outerSize().height));
    // A frameless window's geometry is its outer one, so move is enough. Otherwise
    // setOuterGeometry shifts an unshown window inward by the manager's margins.
    if (ownFrame_) dialog_->move(topLeft);
    else setOuterGeometry(dialog_, topLeft);
  }
  void resizeToClient(Size client) override {
    setClient(client);
    // The outer height has changed, so the window moves again to keep its lower-left corner where
    // it was.
    move(wanted_);
  }
  std::string title() const override { return layout_.title; }
  Window* owner() const override { return layout_.owner; }
  bool isDialog() const override { return true; }

  void activate(int index) {
    // Out-of-range indices and elements without a handler are ignored, because postQtActivate may
    // name any element.
    if (index < 0 || index >= static_cast<int>(activate_.size()) || !activate_[index]) return;
    auto h = activate_[index];  // the handler may close this window
    h();
  }

 private:
  // The frame round the client area: our own, or what the window manager
  // reports; with none to measure, a title bar.
  QMargins margins() const {
    // The own frame is a border of kOwnBorderWidth on every side, with the title bar added at the
    // top.
    if (ownFrame_) return {kOwnBorderWidth, kOwnBorderWidth + kOwnTitleBarHeight, kOwnBorderWidth, kOwnBorderWidth};
    const QMargins m = frameMargins(dialog_);
    // Zero margins, as when no window manager answers, count as a bare title bar of
    // kTitleBarHeight.
    return m.isNull() ? QMargins(0, kTitleBarHeight, 0, 0) : m;
  }
  void setClient(Size client) {
    // A window with a title bar is never narrower than that bar needs, as
    // on the platform the programs were made for: a window asked to be 0
    // wide would otherwise be a sliver nobody can see or answer.
    const QMargins m0 = margins();
    // With margins of 4, 26, 4 and 4, any width below 112 becomes 112, which makes the outer width
    // 120. Negative heights become 0.
    client.width = std::max(kMinimumOuterWidth - m0.left() - m0.right(), client.width);
    client.height = std::max(0, client.height);
    if (ownFrame_) {
      const QMargins m = margins();
      dialog_->setFixedSize(client.width + m.left() + m.right(), client.height + m.top() + m.bottom());
      // A hidden window hears of its new size only when shown: lay out now.
      client_->setGeometry(m.left(), m.top(), client.width, client.height);
    } else {
      // The dialog itself is the client area here, and the manager adds its frame outside it.
      dialog_->setFixedSize(client.width, client.height);
    }
    canvas_->setGeometry(0, 0, client.width, client.height);
    // Positions count from the lower left: a new height moves everything.
    for (std::size_t i = 0; i < widgets_.size(); ++i)
      if (layout_.elements[i].container < 0)
        placeControl(widgets_[i], layout_.elements[i], layout_.elements[i].position, layout_.elements[i].size);
  }
  // Groups form in the order buttons are added. First starts a new group, and any other grouped
  // value joins the open group or starts one when none is open. Last closes the group, so the next
  // grouped button begins a new one.
  void joinGroup(int index) {
    const ButtonGroup g = layout_.elements[index].group;
    if (g == ButtonGroup::None) return;
    if (g == ButtonGroup::First || !group_) {
      group_ = new GroupFilter;
      // Parented to the dialog, so the filter goes with it.
      group_->setParent(dialog_);
    }
    group_->members.push_back(widgets_[index]);
    widgets_[index]->installEventFilter(group_);
    if (g == ButtonGroup::Last) group_ = nullptr;
  }

  // The spec as built, kept current by setTitle, setCaption, addElement and setElementGeometry.
  // setClient places the elements again from it.
  WindowSpec layout_;
  Size desktop_;
  // The outer lower-left position last given to move, in the programs' coordinates.
  Point wanted_;
  QPointer<FixedDialog> dialog_;
  QWidget* client_ = nullptr;
  bool ownFrame_ = false;
  // Starts true, so a window becomes application-modal when shown unless setModal(false) came
  // first.
  bool modal_ = true;
  Canvas* canvas_ = nullptr;
  std::unique_ptr<QtSurface> surface_;
  std::vector<QWidget*> widgets_;
  std::vector<std::function<void()>> activate_;
  std::vector<KeyFilter*> filters_;
  // The group still open for more buttons, or null between groups.
  GroupFilter* group_ = nullptr;
};

// Remembers a widget for restore; the QPointer makes restore do nothing once that widget is
// destroyed.
class QtFocus : public FocusHolder {
 public:
  explicit QtFocus(QWidget* w) : widget_(w) {}
  void restore() override {
    if (!widget_) return;
    // Its window becomes the active one again, else the focus would go
    // nowhere.
    widget_->window()->activateWindow();
    widget_->setFocus();
  }

 private:
  QPointer<QWidget> widget_;
};

// As an application-wide filter, it records the first key press and quits the loop. Returning
// false lets the key still reach its widget.
class KeyWaiter : public QObject {
 public:
  QEventLoop loop;
  int key = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && key == 0) {
      key = keyCode(static_cast<QKeyEvent*>(e));
      loop.quit();
    }
    return false;
  }
};

}  // namespace

// Drops each CR that is followed by LF, so CR LF becomes one line break and a lone CR stays. The
// rest is converted from Windows-1252 to UTF-8 for QString.
QString qtText(std::string_view cp1252) {
  std::string s;
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    if (cp1252[i] == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n') continue;
    s += cp1252[i];
  }
  return QString::fromStdString(text::cp1252ToUtf8(s));
}

// A 30-high item at y 20 in a 100-high parent has its top at 100 - 20 - 30 = 50.
int topFromBottom(int parentHeight, int y, int height) { return parentHeight - y - height; }

QFont presetFont(const std::string& preset) {
  // Presets name sizes of one small proportional interface face; ".108"
  // appends the bold style.
  QFont f = QApplication::font();
  // Only the part before the first dot picks the size: "122.108" gives base "122", which means 10
  // points and bold.
  const std::string base = preset.substr(0, preset.find('.'));
  int points = 9;
  if (base == "123") points = 12;
  else if (base == "122" || base == "126") points = 10;
  else if (base == "114") points = 7;  // the information panel's ten lines fit its text area
  f.setPointSize(points);
  f.setBold(preset.find(".108") != std::string::npos || base == "123");
  return f;
}

QColor paletteColor(int index) {
  static const QColor table[16] = {
      QColor(),            QColor(0, 0, 255),     QColor(0, 160, 0),   QColor(0, 160, 160),
      QColor(200, 0, 0),   QColor(160, 0, 160),   QColor(160, 160, 0), QColor(192, 192, 192),
      QColor(128, 128, 128), QColor(0, 0, 128),   QColor(128, 0, 0),   QColor(0, 128, 128),
      QColor(255, 255, 0), QColor(255, 0, 255),   QColor(0, 255, 255), QColor(255, 255, 255)};
  // Checked before the range test, so this index gives the application's window colour whatever
  // its value.
  if (index == kColorDefaultBackground) return QApplication::palette().color(QPalette::Window);
  // Indices outside 0 to 15 give an invalid QColor, as entry 0 of the table does.
  if (index < 0 || index > 15) return QColor();
  return table[index];
}

std::unique_ptr<Window> createQtWindow(const WindowSpec& layout, Size desktop) {
  return std::make_unique<QtWindow>(layout, desktop);
}

// The cast is unchecked, so only windows made by createQtWindow may be passed.
QWidget* qtWidgetOf(Window& window) { return static_cast<QtWindow&>(window).widget(); }

Size qtTextExtent(const std::string& preset, const std::string& text) {
  const QFontMetrics m(preset.empty() ? QApplication::font() : presetFont(preset));
  // The width is the advance of the converted text; the height is the font's line height, whatever
  // the text.
  return {m.horizontalAdvance(qtText(text)), m.height()};
}

// Blocks until at least one event arrives, then handles the events that are pending.
void dispatchNextQtEvent() { QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents); }

void postQtClose(Window& window) {
  QPointer<QWidget> w = qtWidgetOf(window);
  // Queued so the close runs from the event loop and not inside a handler of this window. The
  // QPointer skips it if the dialog is gone by then, and otherwise it reaches
  // FixedDialog::closeEvent as a user's close would.
  QMetaObject::invokeMethod(w, [w] { if (w) w->close(); }, Qt::QueuedConnection);
}

void postQtActivate(Window& window, int element) {
  QWidget* w = qtWidgetOf(window);
  // With w as the context, Qt drops the call if the dialog is deleted first. A QtWindow that is
  // destroyed before its dialog has already cleared the property, so the call then does nothing.
  QMetaObject::invokeMethod(
      w,
      [w, element] {
        QVariant v = w->property("zelkWindow");
        if (v.isValid()) static_cast<QtWindow*>(v.value<void*>())->activate(element);
      },
      Qt::QueuedConnection);
}

std::unique_ptr<FocusHolder> currentFocusHolder() {
  // The focus widget may be null, in which case restore does nothing.
  return std::make_unique<QtFocus>(QApplication::focusWidget());
}

int waitForKeyEvent(double seconds) {
  KeyWaiter waiter;
  qApp->installEventFilter(&waiter);
  // Seconds become whole milliseconds, truncated, so 1.5 gives 1500. If no key comes first, the
  // timer ends the wait and key stays 0.
  QTimer::singleShot(static_cast<int>(seconds * 1000), &waiter.loop, &QEventLoop::quit);
  waiter.loop.exec();
  qApp->removeEventFilter(&waiter);
  return waiter.key;
}

}  // namespace platform::ui::qt
