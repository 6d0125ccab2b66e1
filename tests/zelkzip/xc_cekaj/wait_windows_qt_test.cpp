/*
 * Checks the two wait windows on the Qt backend: the text variant that yc_cekaj opens and
 * yc_cekaj_kraj closes, and the button variant that xc_cekaj opens and xc_cekaj_kraj turns into a
 * done state. The fixture installs a QtBackend for each test and puts the earlier backend back
 * afterwards. openDialog looks for the visible top-level widget named zelkWindow, so each test
 * checks the widgets Qt built rather than a scripted record.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/ui/qt/qt_backend.h"
#include "xc_lib/xc_cekaj/wait_windows.h"

namespace ui = platform::ui;

class QtWaitWindows : public ::testing::Test {
 protected:
  // setDialogBackend returns the backend it replaces. Keeping it lets TearDown restore it for
  // later tests.
  void SetUp() override { previous = ui::setDialogBackend(std::make_unique<ui::qt::QtBackend>()); }
  void TearDown() override { ui::setDialogBackend(std::move(previous)); }

  // A window that was asked to close still counts as open until events run, which is why the tests
  // call processEvents before expecting null here.
  static QDialog* openDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "zelkWindow" && w->isVisible()) return static_cast<QDialog*>(w);
    return nullptr;
  }
  std::unique_ptr<ui::DialogBackend> previous;
};

TEST_F(QtWaitWindows, TextVariantIsShownModalWithItsTextAbovethePanel) {
  yc_cekaj("ARHIVIRA SE", "C:\\ZELK-ARHIVA\\01-2001 (2004-03-15) .ZIP");
  QDialog* d = openDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "ARHIVIRA SE");
  EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(d->width(), 350);
  auto* text = d->findChild<QLabel*>("element0");
  auto* panel = d->findChild<QLabel*>("element1");
  ASSERT_TRUE(text && panel);
  EXPECT_EQ(text->text(), "C:\\ZELK-ARHIVA\\01-2001 (2004-03-15) .ZIP");
  EXPECT_TRUE(text->wordWrap());
  // (4, 4) from the lower left of a 60-pixel client area, 42 high.
  EXPECT_EQ(text->geometry(), QRect(4, 60 - 4 - 42, 334, 42));
  EXPECT_EQ(panel->geometry(), QRect(0, 0, 350, 60));
  ASSERT_EQ(text->parentWidget(), panel->parentWidget());
  const QObjectList& siblings = text->parentWidget()->children();
  // Qt stacks siblings in creation order, so the later index puts the label over the panel.
  EXPECT_GT(siblings.indexOf(text), siblings.indexOf(panel)) << "the text must lie above the panel";
  // No system menu: a frame of its own, 350 x 82 with it.
  EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(d->size(), QSize(350, 82));
  yc_cekaj_kraj();
  QApplication::processEvents();
  EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(QtWaitWindows, ButtonVariantEndsWithEnterAfterTheDoneState) {
  xc_cekaj("SACEKAJ", "OPERACIJA U TOKU", true);
  QDialog* d = openDialog();
  ASSERT_NE(d, nullptr);
  auto* b = d->findChild<QPushButton*>("element0");
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->isEnabled());
  xc_cekaj_kraj();
  EXPECT_EQ(d->windowTitle(), "GOTOVO");
  EXPECT_EQ(b->text(), "Pritisni Enter");
  EXPECT_TRUE(b->isEnabled());
  // A key other than Return leaves the done window open, so CEKAJ_oD is still set.
  QTest::keyClick(b, Qt::Key_A);
  EXPECT_NE(CEKAJ().CEKAJ_oD, nullptr);
  // Only Return ends the window and clears CEKAJ_oD at once, before any event processing.
  QTest::keyClick(b, Qt::Key_Return);
  EXPECT_EQ(CEKAJ().CEKAJ_oD, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(openDialog(), nullptr);
}
