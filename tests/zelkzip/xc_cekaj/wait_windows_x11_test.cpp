// The wait windows and the Yes/No prompt on a real X server, judged by what
// the display shows and driven by real key events and close requests.
//
// The display is named by the environment variable given as the first
// argument (ZELK_TEST_X_DISPLAY when none is); scripts/test starts Xvfb for
// it, bare and with a window manager. Every test is skipped when no X
// server answers there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/ui/qt/qt_backend.h"
#include "xc_lib/xc_cekaj/wait_windows.h"
#include "xc_lib/xc_poruke/confirm_prompt.h"

namespace ui = platform::ui;

namespace {

std::string gDisplay;  // empty: no X server, every test skips

xcb_connection_t* x11() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

xcb_atom_t atom(const char* name) {
  xcb_connection_t* c = x11();
  auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
  xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(x11())).data->root; }

// Where the display has put a top-level window, in root coordinates.
QRect onDisplay(QWidget* w) {
  xcb_connection_t* c = x11();
  auto* t = xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, static_cast<xcb_window_t>(w->winId()), root(), 0, 0), nullptr);
  QRect r(t ? t->dst_x : 0, t ? t->dst_y : 0, w->width(), w->height());
  std::free(t);
  return r;
}

// Where the display shows the client area of a window with a frame of its
// own (asking for a child's native window would make the children native).
QRect clientOnDisplay(QWidget* w) {
  auto* client = w->findChild<QWidget*>("ownClientArea");
  if (!client) return {};
  return client->geometry().translated(onDisplay(w).topLeft());
}

// The frame the window manager drew round a window (zero without one).
QMargins frameOf(QWidget* w) {
  xcb_connection_t* c = x11();
  auto* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, static_cast<xcb_window_t>(w->winId()), atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
      nullptr);
  QMargins m;
  if (r && xcb_get_property_value_length(r) == 16) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
    m = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
  }
  std::free(r);
  return m;
}

struct Pixels {
  int darkRed = 0;
  int light = 0;
  int total = 0;
};

// Counts what the display shows in a rectangle of the root window, read
// from the server itself, not from Qt's own copy of the window.
Pixels pixelsOnDisplay(QRect r) {
  xcb_connection_t* c = x11();
  auto* img = xcb_get_image_reply(
      c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                       uint16_t(r.height()), ~0u),
      nullptr);
  Pixels p;
  if (!img) return p;
  // 24-bit depth in 32-bit pixels, blue first (Xvfb's default visual).
  const auto* data = xcb_get_image_data(img);
  const int n = xcb_get_image_data_length(img) / 4;
  for (int i = 0; i < n; ++i) {
    const int b = data[4 * i], g = data[4 * i + 1], red = data[4 * i + 2];
    if (red == 128 && g == 0 && b == 0) ++p.darkRed;
    else if (red > 180 && g > 180 && b > 180) ++p.light;
  }
  p.total = n;
  std::free(img);
  return p;
}

QDialog* openWaitWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "zelkWindow" && w->isVisible()) return static_cast<QDialog*>(w);
  return nullptr;
}

QMessageBox* openMessageBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) return b;
  return nullptr;
}

// Handles events for a while, as the program does while a box is up.
void handleEventsFor(int ms) {
  QDeadlineTimer until(ms);
  while (!until.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool xdotool(const QStringList& args) { return QProcess::execute("xdotool", args) == 0; }

// A close request as the window manager sends it for the close box.
void requestClose(QWidget* w) {
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = static_cast<xcb_window_t>(w->winId());
  e.type = atom("WM_PROTOCOLS");
  e.data.data32[0] = atom("WM_DELETE_WINDOW");
  e.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(x11(), 0, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  xcb_flush(x11());
}

class X11Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (gDisplay.empty()) GTEST_SKIP() << "no X server to test on (scripts/test starts one)";
    previous = ui::setDialogBackend(std::make_unique<ui::qt::QtBackend>());
  }
  void TearDown() override {
    if (!gDisplay.empty()) ui::setDialogBackend(std::move(previous));
  }
  std::unique_ptr<ui::DialogBackend> previous;
};

}  // namespace

// Regression: on a real display with a window manager most wait windows
// stayed an empty frame for the whole operation, since the manager maps and
// exposes a window after the program had already gone back to work.
TEST_F(X11Dialogs, AWaitWindowIsPaintedOnTheDisplayWhenYcCekajReturns) {
  for (const char* title : {"ARHIVIRA SE", "KOPIRA SE na drajv D", "REARHIVIRA SE"}) {
    SCOPED_TRACE(title);
    yc_cekaj(title, "C:\\ZELK-ARHIVA\\01-2001 (2004-03-15) .ZIP");
    // The caller works now, handling no events.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QDialog* d = openWaitWindow();
    ASSERT_NE(d, nullptr);
    const QRect shown = clientOnDisplay(d);
    const Pixels p = pixelsOnDisplay(shown);
    EXPECT_GT(p.darkRed, p.total * 3 / 4) << "the dark red panel is not on the display";
    EXPECT_GT(p.light, 30) << "the text is not on the display";
    // The frame is the window's own: 350 x 82 with it, centred on the screen.
    const QRect outer = onDisplay(d);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(outer, QRect((screen.width() - 350) / 2, (screen.height() - 82) / 2, 350, 82));
    EXPECT_TRUE(frameOf(d).isNull()) << "the window manager framed it: buttons on the frame";
    yc_cekaj_kraj();
  }
}

// While the program works, another window may cover the wait window and go
// again; the display must show the panel there again without the program.
TEST_F(X11Dialogs, AWaitWindowUncoveredWhileTheProgramWorksShowsItsPanelAgain) {
  yc_cekaj("ARHIVIRA SE", "C:\\ZELK-ARHIVA\\01-2001 (2004-03-15) .ZIP");
  QDialog* d = openWaitWindow();
  ASSERT_NE(d, nullptr);
  const QRect shown = clientOnDisplay(d);
  // A white window of another client over it, then gone; no events handled.
  int screen = 0;
  xcb_connection_t* other = xcb_connect(gDisplay.c_str(), &screen);
  const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
  const xcb_window_t cover = xcb_generate_id(other);
  const uint32_t values[] = {s->white_pixel, 1};  // background, override-redirect: no manager in between
  xcb_create_window(other, XCB_COPY_FROM_PARENT, cover, s->root, int16_t(shown.x() - 10), int16_t(shown.y() - 10),
                    uint16_t(shown.width() + 20), uint16_t(shown.height() + 20), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    s->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(other, cover);
  std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_LT(pixelsOnDisplay(shown).darkRed, 10) << "the cover did not cover";
  xcb_destroy_window(other, cover);
  std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
  xcb_disconnect(other);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const Pixels p = pixelsOnDisplay(shown);
  EXPECT_GT(p.darkRed, p.total * 3 / 4);
  EXPECT_GT(p.light, 30);
  yc_cekaj_kraj();
}

// Regression: Esc and the close box answered No at the Yes/No prompts, so
// the archive run ended, or the copy was skipped without a word.
TEST_F(X11Dialogs, OnlyYesOrNoEndsAYesNoPromptNeverEscOrACloseRequest) {
  if (QProcess::execute("xdotool", {"version"}) != 0) GTEST_SKIP() << "xdotool is not installed";
  bool stillOpenAfterEsc = false, stillOpenAfterClose = false;
  QRect outer;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = nullptr;
    for (int i = 0; i < 200 && !(box = openMessageBox()); ++i) handleEventsFor(10);
    if (!box) return;
    handleEventsFor(300);  // mapped, framed and focused
    const QMargins frame = frameOf(box);
    outer = onDisplay(box).marginsAdded(frame);
    const QString id = QString::number(box->winId());
    xdotool({"windowfocus", "--sync", id});
    xdotool({"key", "Escape"});
    handleEventsFor(300);
    stillOpenAfterEsc = openMessageBox() == box;
    requestClose(box);
    handleEventsFor(300);
    stillOpenAfterClose = openMessageBox() == box;
    xdotool({"windowfocus", "--sync", id});
    xdotool({"key", "Return"});  // No, the default button
  });
  EXPECT_FALSE(F_ND("Arhiviranje podataka\r\nu arhivski ZIP fajl-paket:\r\nC:\\X.ZIP\r\n ", " ", "?", "ARHIVIRANJE"));
  EXPECT_TRUE(stillOpenAfterEsc);
  EXPECT_TRUE(stillOpenAfterClose);
  // Centred on the screen with its frame, within a pixel of rounding.
  const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
  EXPECT_LE(std::abs(outer.center().x() - screenCentre.x()), 1) << outer.x() << "," << outer.y();
  EXPECT_LE(std::abs(outer.center().y() - screenCentre.y()), 1) << outer.x() << "," << outer.y();
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* variable = argc > 1 ? argv[1] : "ZELK_TEST_X_DISPLAY";
  const char* display = std::getenv(variable);
  if (display && *display) {
    // Only a display that answers is used; Qt would end the process else.
    int screen = 0;
    xcb_connection_t* probe = xcb_connect(display, &screen);
    if (!xcb_connection_has_error(probe)) {
      gDisplay = display;
      setenv("DISPLAY", display, 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    xcb_disconnect(probe);
  }
  return RUN_ALL_TESTS();
}
