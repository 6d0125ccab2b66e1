/*
 * Implements the dialog backend on Qt Widgets and chooses between it and the terminal backend. The
 * constructor makes the single QApplication the other calls rely on. messageBox runs a modal
 * ProgramMessageBox; its Yes/No form ends only through its buttons, so its answer is Yes or No.
 * Window, event and text-measuring calls are passed on to the Qt window functions.
 */
#include "platform/ui/qt/qt_backend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <string>

#include "platform/text/cp1252.h"
#include "platform/ui/qt/qt_window.h"
#include "platform/ui/qt/window_frame.h"
#include "platform/ui/terminal_backend.h"

namespace platform::ui::qt {
namespace {

QMessageBox::Icon iconOf(int icon) {
  switch (icon) {
    case kIconStop: return QMessageBox::Critical;
    case kIconQuestion: return QMessageBox::Question;
    case kIconExclamation: return QMessageBox::Warning;
    case kIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The message box of the programs. A Yes/No box offers no cancel: only its
// buttons end it, never Esc or a close request (which QMessageBox would
// answer with No, its escape button by its own rules). The box is centred
// with its frame on the screen, as the wait windows are.
class ProgramMessageBox : public QMessageBox {
 public:
  explicit ProgramMessageBox(bool yesNo) : yesNo_(yesNo) {
    FrameStyle frame;
    // Only the OK form gets a system menu; no box can be resized, minimised or maximised.
    frame.systemMenu = !yesNo;
    frame.resizable = frame.minimize = frame.maximize = false;
    applyFrameStyle(this, frame);
  }
  void reject() override {
    // Ignoring reject keeps a Yes/No box open until one of its buttons is pressed.
    if (!yesNo_) QMessageBox::reject();
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (yesNo_ && e->matches(QKeySequence::Cancel)) return;
    QMessageBox::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    if (yesNo_) e->ignore();
    else QMessageBox::closeEvent(e);
  }
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);  // gives the box its size
    const QMargins frame = frameMargins(this);
    // The size known after showing is grown by the frame margins, so the whole framed box is
    // centred, not just its client area.
    setOuterGeometry(this, centredOnScreen(size().grownBy(frame)));
  }

 private:
  bool yesNo_;
};

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return v && *v;
}

}  // namespace

QtBackend::QtBackend(const AppIdentity& identity) {
  if (!QApplication::instance()) {
    // The first argument names the window class on X11.
    static std::string name;
    // Static because QApplication keeps referring to argc and argv for its lifetime, so they must
    // outlive this constructor.
    name = identity.name.empty() ? std::string("zelk") : identity.name;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    new QApplication(argc, argv);  // lives until the process ends
  }
  if (!identity.name.empty()) QCoreApplication::setApplicationName(QString::fromStdString(identity.name));
  if (!identity.desktopFileName.empty())
    QGuiApplication::setDesktopFileName(QString::fromStdString(identity.desktopFileName));
  if (!identity.iconPath.empty()) QApplication::setWindowIcon(QIcon(QString::fromStdString(identity.iconPath)));
}

int QtBackend::messageBox(const MessageBoxRequest& r) {
  const bool yesNo = r.buttons == kButtonsYesNo;
  ProgramMessageBox box(yesNo);
  box.setObjectName("messageBox");
  box.setWindowTitle(qtText(r.title));
  box.setText(qtText(r.text));
  box.setIcon(iconOf(r.icon));
  if (r.foreground) {
    // Brought to the front once it is up; it is not kept above the others.
    QTimer::singleShot(0, &box, [&box] {
      box.raise();
      box.activateWindow();
    });
  }
  if (yesNo) {
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    QPushButton* no = box.addButton(QMessageBox::No);
    yes->setText("&Da");
    no->setText("&Ne");
    box.setDefaultButton(r.defaultAnswer() == kAnswerNo ? no : yes);
    box.exec();
    // Esc and close requests are refused, so a button always ends the box; any result other than
    // No reads as Yes.
    return box.clickedButton() == no ? kAnswerNo : kAnswerYes;
  }
  box.addButton(QMessageBox::Ok);
  box.exec();
  return kAnswerOk;
}

void QtBackend::alert(std::string_view text) {
  MessageBoxRequest r;
  r.text = std::string(text);
  r.icon = kIconExclamation;
  // The answer is discarded: alert only waits until the box is closed.
  messageBox(r);
}

std::unique_ptr<Window> QtBackend::createWindow(const WindowSpec& layout) {
  return createQtWindow(layout, desktopSize());
}

Size QtBackend::desktopSize() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {1024, 768};
  return {screen->geometry().width(), screen->geometry().height()};
}

std::unique_ptr<FocusHolder> QtBackend::focusHolder() { return currentFocusHolder(); }

int QtBackend::waitForKey(double seconds) { return waitForKeyEvent(seconds); }

void QtBackend::dispatchNextEvent() { dispatchNextQtEvent(); }
void QtBackend::postClose(Window& window) { postQtClose(window); }
void QtBackend::postActivate(Window& window, int element) { postQtActivate(window, element); }
Size QtBackend::textExtent(const std::string& font, const std::string& text) { return qtTextExtent(font, text); }

const char* installBackendFromEnvironment(const AppIdentity& identity) {
  const char* ui = std::getenv("ZELK_UI");
  // Only the exact value "terminal" forces the terminal; any other value, or none, leaves the
  // choice to the display test.
  const bool terminal = ui && std::string(ui) == "terminal";
  const bool display = envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("QT_QPA_PLATFORM");
  if (terminal || !display) {
    setDialogBackend(std::make_unique<TerminalBackend>());
    return "terminal";
  }
  setDialogBackend(std::make_unique<QtBackend>(identity));
  return "qt";
}

}  // namespace platform::ui::qt
