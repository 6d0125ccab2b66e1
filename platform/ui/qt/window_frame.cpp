#include "platform/ui/qt/window_frame.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace platform::ui::qt {
namespace {

// X11 only: the connection Qt talks over, nullptr on other platforms.
xcb_connection_t* x11() {
  auto* app = qGuiApp;
  if (!app) return nullptr;
  auto* x = app->nativeInterface<QNativeInterface::QX11Application>();
  return x ? x->connection() : nullptr;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t* c) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  return xcb_setup_roots_iterator(setup).data->root;
}

// The values of a 32-bit property, empty when it is not set.
std::vector<uint32_t> property32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
  Reply<xcb_get_property_reply_t> r(
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 1024), nullptr), &std::free);
  std::vector<uint32_t> out;
  if (!r || r->format != 32) return out;
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
  out.assign(v, v + xcb_get_property_value_length(r.get()) / 4);
  return out;
}

// Whether a window manager runs that answers _NET_REQUEST_FRAME_EXTENTS.
bool managerAnswersFrameRequests(xcb_connection_t* c) {
  const xcb_window_t root = rootOf(c);
  if (property32(c, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty()) return false;
  const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  for (uint32_t a : property32(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
    if (a == request) return true;
  return false;
}

std::optional<QMargins> frameExtents(xcb_connection_t* c, xcb_window_t w) {
  auto v = property32(c, w, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
  if (v.size() < 4) return std::nullopt;
  return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));  // left, right, top, bottom
}

// Asks the window manager which frame it will give the unmapped window.
QMargins requestFrameExtents(xcb_connection_t* c, xcb_window_t w) {
  if (!managerAnswersFrameRequests(c)) return {};
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = w;
  e.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&e));
  xcb_flush(c);
  // The manager answers with a property on the window; it has no other
  // way to say it is done, so look a few times.
  QDeadlineTimer deadline(500);
  while (!deadline.hasExpired()) {
    if (auto m = frameExtents(c, w)) return *m;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return {};
}

void setMotifHints(xcb_connection_t* c, xcb_window_t w, const FrameStyle& s) {
  enum : uint32_t {
    kHintFunctions = 1, kHintDecorations = 2,
    kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32,
    kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32, kDecorMaximize = 64,
  };
  uint32_t functions = kFuncMove, decorations = kDecorBorder | kDecorTitle;
  if (s.systemMenu) functions |= kFuncClose, decorations |= kDecorMenu;
  if (s.resizable) functions |= kFuncResize, decorations |= kDecorResize;
  if (s.minimize) functions |= kFuncMinimize, decorations |= kDecorMinimize;
  if (s.maximize) functions |= kFuncMaximize, decorations |= kDecorMaximize;
  const uint32_t hints[5] = {kHintFunctions | kHintDecorations, functions, decorations, 0, 0};
  const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, motif, motif, 32, 5, hints);
}

}  // namespace

void applyFrameStyle(QWidget* window, const FrameStyle& s) {
  Qt::WindowFlags f = window->windowFlags() & Qt::WindowType_Mask;
  f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (s.systemMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (s.minimize) f |= Qt::WindowMinimizeButtonHint;
  if (s.maximize) f |= Qt::WindowMaximizeButtonHint;
  window->setWindowFlags(f);
  if (xcb_connection_t* c = x11()) setMotifHints(c, static_cast<xcb_window_t>(window->winId()), s);
}

QMargins frameMargins(QWidget* window) {
  QWindow* handle = window->windowHandle();
  if (handle && handle->isVisible() && handle->isExposed()) return handle->frameMargins();
  if (xcb_connection_t* c = x11()) return requestFrameExtents(c, static_cast<xcb_window_t>(window->winId()));
  return {};
}

void setOuterGeometry(QWidget* window, QPoint topLeft, QSize outerSize) {
  const QMargins m = frameMargins(window);
  if (outerSize.isValid()) {
    const QSize client(outerSize.width() - m.left() - m.right(), outerSize.height() - m.top() - m.bottom());
    if (window->minimumSize() == window->maximumSize()) window->setFixedSize(client);
    else window->resize(client);
  }
  // Once shown, a top-level window's position is that of its frame.
  const bool shown = window->windowHandle() && window->windowHandle()->isVisible();
  window->move(shown ? topLeft : topLeft + QPoint(m.left(), m.top()));
}

namespace {

// The title bar of a window's own frame.
class OwnTitleBar : public QWidget {
 public:
  explicit OwnTitleBar(QWidget* window) : QWidget(window) {
    setObjectName("ownTitleBar");
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::WindowTitleChange:
      case QEvent::ActivationChange: update(); break;
      case QEvent::Resize: layOut(); break;
      default: break;
    }
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPalette::ColorGroup g = window()->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    p.fillRect(rect(), palette().color(g, QPalette::Highlight));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(palette().color(g, QPalette::HighlightedText));
    const QString title = QFontMetrics(f).elidedText(window()->windowTitle(), Qt::ElideRight, width() - 8);
    p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter, title);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && window()->windowHandle()) window()->windowHandle()->startSystemMove();
  }

 private:
  void layOut() {
    const int b = kOwnBorderWidth;
    QWidget* w = window();
    setGeometry(b, b, w->width() - 2 * b, kOwnTitleBarHeight);
    if (auto* client = w->findChild<QWidget*>("ownClientArea", Qt::FindDirectChildrenOnly))
      client->setGeometry(b, b + kOwnTitleBarHeight, w->width() - 2 * b, w->height() - 2 * b - kOwnTitleBarHeight);
  }
};

}  // namespace

QWidget* addOwnFrame(QWidget* window) {
  window->setWindowFlag(Qt::FramelessWindowHint);
  // The border is the window's own background showing round the client area.
  QPalette border = window->palette();
  border.setColor(QPalette::Window, border.color(QPalette::Dark));
  window->setPalette(border);
  window->setAutoFillBackground(true);
  new OwnTitleBar(window);
  auto* client = new QWidget(window);
  client->setObjectName("ownClientArea");
  // The colour is set explicitly: a palette with nothing marked as set
  // would let the frame's dark colour through to the client area.
  QPalette own = QApplication::palette(window);
  own.setBrush(QPalette::Window, own.window());
  client->setPalette(own);
  client->setAutoFillBackground(true);
  return client;
}

QPoint centredOnScreen(QSize outer) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QSize area = screen ? screen->geometry().size() : QSize(1024, 768);
  return {(area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2};
}

namespace {

// X11 repaints a window from its background when something that covered it
// goes away, and asks the program for the rest, which a busy program does
// not answer. Once the window is painted, its own pixels become that
// background, so the display restores it alone while the program works.
void keepPixelsAsBackground(xcb_connection_t* c, QWidget* window) {
  const auto w = static_cast<xcb_window_t>(window->winId());
  Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &std::free);
  if (!g) return;
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, g->depth, pixmap, w, g->width, g->height);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, pixmap, 0, nullptr);
  xcb_copy_area(c, w, pixmap, gc, 0, 0, 0, 0, g->width, g->height);
  const uint32_t value = pixmap;
  xcb_change_window_attributes(c, w, XCB_CW_BACK_PIXMAP, &value);
  xcb_free_gc(c, gc);
  xcb_free_pixmap(c, pixmap);  // the window keeps it while it needs it
}

}  // namespace

void syncWithDisplay() {
  if (xcb_connection_t* c = x11()) {
    Reply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
  }
}

bool showPainted(QWidget* window, int timeoutMs) {
  window->show();
  // A window manager maps the window when it gets round to it, and only
  // then does the display expose it; wait for that, handling no input.
  QDeadlineTimer deadline(timeoutMs);
  QTimer tick;  // wakes the wait below, which otherwise sleeps until an event
  tick.start(10);
  auto exposed = [window] {
    QWindow* h = window->windowHandle();
    return h && h->isExposed();
  };
  while (!exposed() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  if (!exposed()) return false;
  // Handle what came with the exposure (a move or resize by the manager),
  // then paint now and wait until the display has the pixels.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  window->repaint();
  syncWithDisplay();
  // Only a window of fixed size: a sizing one would show the old picture
  // tiled while it grows.
  xcb_connection_t* c = x11();
  if (c && window->minimumSize() == window->maximumSize()) {
    keepPixelsAsBackground(c, window);
    syncWithDisplay();
  }
  return true;
}

}  // namespace platform::ui::qt
