// The library's windows on the Qt backend (offscreen): how they end, where
// the focus goes, and layouts measured in the real fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/qt/qt_window.h"
#include "xc_lib/xc_alert/alert_box.h"
#include "xc_lib/xc_poruke/text_panels.h"
#include "xc_lib/xc_start/program_info.h"

namespace ui = platform::ui;

namespace {

// The visible top-level window the library names zelkWindow, or null once none is open; tests use
// null to show that a window has ended.
QDialog* openDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "zelkWindow" && w->isVisible()) return static_cast<QDialog*>(w);
  return nullptr;
}

// Acts on the library's window as soon as it is up and has given the focus
// to its button, as an operator would.
void onNextWindow(std::function<void(QDialog*)> act) {
  // A zero timer runs the check inside the modal window's event loop. Until the window exists and
  // holds the focus, the check posts itself again, so the action never runs on a half-built
  // window.
  QTimer::singleShot(0, [act] {
    QDialog* d = openDialog();
    if (d && d->focusWidget()) act(d);
    else onNextWindow(act);
  });
}

// Buttons are found by their object names element0 to element7, in order; indexes without a button
// are skipped.
std::vector<QPushButton*> buttonsOf(QDialog* d) {
  std::vector<QPushButton*> out;
  for (int i = 0; i < 8; ++i)
    if (auto* b = d->findChild<QPushButton*>(QString("element%1").arg(i))) out.push_back(b);
  return out;
}

class QtAlert : public ::testing::Test {
 protected:
  // Each test swaps in the Qt backend, and TearDown puts back the backend it replaced, so other
  // suites keep their own.
  void SetUp() override { previous = ui::setDialogBackend(std::make_unique<ui::qt::QtBackend>()); }
  void TearDown() override { ui::setDialogBackend(std::move(previous)); }
  std::unique_ptr<ui::DialogBackend> previous;
};

const std::vector<std::string> kThree{"~Da", "~Ne", "~Odustani"};

TEST_F(QtAlert, EscOnAButtonGivesZero) {
  // Escape gives 0 whatever button has the focus, and once pending events are processed no window
  // remains.
  onNextWindow([](QDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); });
  EXPECT_EQ(AlertBox(nullptr, "Prvi red;Drugi red", kThree), 0);
  QApplication::processEvents();
  EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(QtAlert, CloseBoxGivesZero) {
  onNextWindow([](QDialog* d) { d->close(); });
  EXPECT_EQ(AlertBox(nullptr, "Tekst", kThree), 0);
}

TEST_F(QtAlert, EnterActivatesTheFocusedButton) {
  onNextWindow([](QDialog* d) {
    ASSERT_EQ(d->focusWidget(), buttonsOf(d).front()) << "the first button has the focus";
    // Right moves the focus from the first button to the second, so Enter returns 2; the second
    // call clicks the third button directly and gets 3.
    QTest::keyClick(d->focusWidget(), Qt::Key_Right);  // within the group
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
  });
  EXPECT_EQ(AlertBox(nullptr, "Tekst", kThree), 2);
  onNextWindow([](QDialog* d) { buttonsOf(d)[2]->click(); });
  EXPECT_EQ(AlertBox(nullptr, "Tekst", kThree), 3);
}

TEST_F(QtAlert, FocusReturnsToTheElementThatHadIt) {
  QWidget owner;
  auto* first = new QPushButton("a", &owner);
  auto* second = new QPushButton("b", &owner);
  second->move(0, 40);
  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  second->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), second);
  onNextWindow([](QDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); });
  EXPECT_EQ(AlertBox(nullptr, "Tekst"), 1);
  QTest::qWaitForWindowActive(&owner);
  // The owner's second button, not its first in tab order, has the focus again after the alert
  // ends.
  EXPECT_EQ(QApplication::focusWidget(), second);
  EXPECT_TRUE(second->hasFocus());
  (void)first;
}

TEST_F(QtAlert, ButtonsAreSizedByTheLongestCaptionInTheDialogFont) {
  QSize size;
  QPoint first, second;
  QString caption;
  onNextWindow([&](QDialog* d) {
    auto b = buttonsOf(d);
    size = b[0]->size();
    first = b[0]->pos();
    second = b[1]->pos();
    caption = b[1]->text();
    b[0]->click();
  });
  AlertBox(nullptr, "Tekst", std::vector<std::string>{"~Da", "~Odustani"});
  const QFontMetrics m(ui::qt::presetFont("118.108"));
  // The width is 1.5 times the advance of the longest caption, tilde included, in the 118.108
  // preset, truncated to int; for example an advance of 60 gives 90.
  const double wc = m.horizontalAdvance("~Odustani");
  const double bw = 1.5 * wc;
  EXPECT_EQ(size.width(), static_cast<int>(bw));
  EXPECT_EQ(size.height(), 2 * m.height());
  // A step of the button width plus the gap, the width over the caption's
  // length; positions are truncated, so within a pixel.
  EXPECT_NEAR(second.x() - first.x(), bw + bw / 9, 1.0);
  EXPECT_EQ(caption, "&Odustani") << "~ marks the shortcut";
}

TEST_F(QtAlert, NoticeEndsByItsButtonEnterOrACloseRequest) {
  // Four ways to end the notice: its button, Enter, Escape and a close request; each must return 0
  // and leave no window open.
  const std::vector<std::function<void(QDialog*)>> ends = {
      [](QDialog* d) { buttonsOf(d).front()->click(); },
      [](QDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); },
      [](QDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); },
      [](QDialog* d) { d->close(); },
  };
  for (const auto& end : ends) {
    onNextWindow(end);
    EXPECT_EQ(TablaTexta(), 0);
    QApplication::processEvents();
    EXPECT_EQ(openDialog(), nullptr);
  }
}

// Five empty lines ask for a window 0 pixels wide, which the display showed
// as a sliver of 1 pixel that nobody could see or answer.
TEST_F(QtAlert, NatpisOfEmptyLinesIsStillWideEnoughToAnswer) {
  int width = 0;
  onNextWindow([&width](QDialog* d) {
    // The frame is read while the window is up, before Enter ends it.
    width = d->frameGeometry().width();
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
  });
  EXPECT_EQ(c_natpis("", "", "", "", ""), 0);
  EXPECT_GE(width, 120);
}

TEST_F(QtAlert, InformationWindowClosesOnlyByOk) {
  // X_info returns with its window still open, so the test acts on it directly; a close request
  // and Escape leave it open, and its first button closes it.
  X_info();
  QDialog* d = openDialog();
  ASSERT_NE(d, nullptr);
  d->close();
  QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(X_info_open());
  // element3 is a label inside the panel element2 and reaches past the panel's right edge, so the
  // panel clips its text.
  auto* info = d->findChild<QLabel*>("element3");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->parentWidget()->objectName(), "element2") << "the text lies in the panel";
  EXPECT_GT(info->geometry().right(), info->parentWidget()->rect().right()) << "and is cut off by it";
  buttonsOf(d).front()->click();
  EXPECT_FALSE(X_info_open());
}

}  // namespace
