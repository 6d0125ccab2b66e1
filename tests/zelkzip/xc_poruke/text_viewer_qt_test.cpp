// The viewer on the Qt backend (offscreen): its text area, what keys do in
// it, and how it ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>

#include "platform/ui/qt/qt_backend.h"
#include "tests/support/temp_drive.h"
#include "xc_lib/xc_poruke/text_viewer.h"

namespace ui = platform::ui;

namespace {

// A report with non-ASCII bytes, a 400-character rule that fits only by scrolling sideways, and CR
// LF line ends that the viewer shows as plain newlines.
const std::string kReport = "Pregled \x8A\x9A\x8E\x9E \x80 \xAB\xBB\r\n" + std::string(400, '=') + "\r\nKRAJ\r\n";

// Only a visible zelkWindow that holds a plain text editor counts.
QDialog* openViewer() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "zelkWindow" && w->isVisible() && w->findChild<QPlainTextEdit*>()) return static_cast<QDialog*>(w);
  return nullptr;
}

// Acts once the viewer is up with the focus in its text, as an operator.
void onViewer(std::function<void(QDialog*, QPlainTextEdit*)> act) {
  // The timer re-arms on each pass of the event loop until the viewer is up and its text has the
  // focus. The action then drives the window while VIDIGA is still waiting in its own loop.
  QTimer::singleShot(0, [act] {
    QDialog* d = openViewer();
    auto* t = d ? d->findChild<QPlainTextEdit*>() : nullptr;
    if (t && QApplication::focusWidget() == t) act(d, t);
    else onViewer(act);
  });
}

class QtViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = ui::setDialogBackend(std::make_unique<ui::qt::QtBackend>());
    drive.write("IZVESTAJ.PRN", kReport);
  }
  void TearDown() override { ui::setDialogBackend(std::move(previous)); }
  std::unique_ptr<ui::DialogBackend> previous;
  testsupport::TempDrive drive;
};

TEST_F(QtViewer, ShowsTheTextReadOnlyUnwrappedAndEscEndsIt) {
  QString shown;
  bool readOnly = false, wraps = true, fixedPitch = false, scrollsSideways = false;
  QColor background;
  onViewer([&](QDialog*, QPlainTextEdit* t) {
    shown = t->toPlainText();
    readOnly = t->isReadOnly();
    wraps = t->lineWrapMode() != QPlainTextEdit::NoWrap;
    background = t->palette().color(QPalette::Base);
    fixedPitch = QFontInfo(t->font()).fixedPitch();
    // A horizontal scroll range above zero means the long rule runs past the edge instead of
    // wrapping.
    scrollsSideways = t->horizontalScrollBar()->maximum() > 0;
    // Typing, deleting and pasting change nothing; the cursor still moves.
    QTest::keyClicks(t, "abc");
    QTest::keyClick(t, Qt::Key_Delete);
    QTest::keyClick(t, Qt::Key_Backspace);
    QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(t, Qt::Key_Down);
    // Down reaches block 1, so the editor still moves the cursor while refusing edits.
    EXPECT_EQ(t->textCursor().blockNumber(), 1);
    EXPECT_EQ(t->toPlainText(), shown);
    QTest::keyClick(t, Qt::Key_Escape);
  });
  // VIDIGA returns only after the Esc sent by the queued action has ended its loop.
  EXPECT_EQ(VIDIGA("C:\\IZVESTAJ.PRN", "PREGLED"), 0);
  EXPECT_EQ(shown, QString::fromUtf8("Pregled ŠšŽž € «»\n") + QString(400, '=') + "\nKRAJ\n");
  EXPECT_TRUE(readOnly);
  EXPECT_FALSE(wraps);
  EXPECT_TRUE(scrollsSideways) << "a long line scrolls, nothing wraps";
  EXPECT_EQ(background, QColor(250, 250, 200));
  EXPECT_TRUE(fixedPitch) << "columns stay aligned";
  // The file on disk keeps its bytes exactly.
  EXPECT_EQ(drive.read("IZVESTAJ.PRN"), kReport);
  QApplication::processEvents();
  EXPECT_EQ(openViewer(), nullptr);
}

TEST_F(QtViewer, TheCloseBoxEndsIt) {
  onViewer([](QDialog* d, QPlainTextEdit*) { d->close(); });
  EXPECT_EQ(VIDIGA("C:\\IZVESTAJ.PRN"), 0);
  QApplication::processEvents();
  EXPECT_EQ(openViewer(), nullptr);
}

}  // namespace
