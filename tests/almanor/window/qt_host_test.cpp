// The desktop side of the window layer: message boxes, the colour dialog's
// colour values, date pictures, and sounds on a machine without audio.
#include <QColorDialog>
#include <QDateEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "almanor/ui/qt_host.h"
#include "almanor/ui/qt_text.h"
#include "almanor/ui/sound.h"
#include "program_fixture.h"

namespace almanor::testing {
namespace {

// Acts on the next modal dialog of type T as soon as it shows.
template <class T>
void OnNextDialog(std::function<void(T*)> act) {
  // The zero-delay timer fires once the modal dialog's own event loop is running. If no visible T
  // is found yet, the lambda schedules itself again until one appears.
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
        act(d);
        return;
      }
    }
    OnNextDialog<T>(act);
  });
}

// layer is declared before host, so it is constructed first and host can take it.
class QtHostTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApplication(); }
  ui::Layer layer;
  ui::QtHost host{layer};
};

TEST_F(QtHostTest, YesNoBoxAnswersSixOrSeven) {
  for (auto [button, answer] : {std::pair{QMessageBox::Yes, kAnswerYes}, std::pair{QMessageBox::No, kAnswerNo}}) {
    QString text, title;
    // button is copied into an init-capture, so the lambda holds its own value.
    OnNextDialog<QMessageBox>([&, button = button](QMessageBox* box) {
      text = box->text();
      title = box->windowTitle();
      box->button(button)->click();
    });
    EXPECT_EQ(host.MessageBox("Save?\r\nNow", "Alm\xE4nor", kBoxYesNo), answer);
    // CRLF in the text comes back as LF, and the title's high byte comes back as the character the
    // assertion names.
    EXPECT_EQ(text, "Save?\nNow");
    EXPECT_EQ(title, QString::fromUtf8("Alm\u00E4nor"));
  }
}

TEST_F(QtHostTest, ExclamationBoxShowsTheWarningIcon) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  OnNextDialog<QMessageBox>([&](QMessageBox* box) {
    icon = box->icon();
    box->accept();
  });
  EXPECT_EQ(host.MessageBox("x", "t", kBoxExclamation), kAnswerOk);
  // kBoxExclamation maps to the warning icon, and the OK answer is returned.
  EXPECT_EQ(icon, QMessageBox::Warning);
}

// Colours are packed with red in the low byte. 14742783 is 0xE0F4FF, so the dialog opens on (255,
// 244, 224), and choosing (1, 2, 3) returns 0x030201.
TEST_F(QtHostTest, ColourDialogSpeaksWindowsColourValues) {
  QColor shown;
  OnNextDialog<QColorDialog>([&](QColorDialog* d) {
    shown = d->currentColor();
    d->setCurrentColor(QColor(1, 2, 3));
    d->accept();
  });
  CustomColourTable custom{};
  custom[1] = 0x0000FF;  // red
  EXPECT_EQ(host.ChooseColour(14742783, custom), 0x030201);
  EXPECT_EQ(shown, QColor(255, 244, 224));
  // Custom table entries are converted with the same byte order before the dialog opens.
  EXPECT_EQ(QColorDialog::customColor(1), QColor(255, 0, 0));

  OnNextDialog<QColorDialog>([](QColorDialog* d) { d->reject(); });
  // Rejecting the dialog returns -1.
  EXPECT_EQ(host.ChooseColour(14742783, custom), -1);
}

TEST(QtDatePicture, WindowsPicturesBecomeQtDisplayFormats) {
  struct Case {
    const char* windows;
    const char* qt;
  };
  // A single y widens to yy and five y's shrink to four. A bare g is quoted as literal text, and
  // existing quotes and doubled quotes pass through unchanged.
  for (const Case& c : {Case{"M/d/yyyy", "M/d/yyyy"}, Case{"dd.MM.yy", "dd.MM.yy"}, Case{"d.M.y", "d.M.yy"},
                        Case{"yyyyy-MM-dd", "yyyy-MM-dd"}, Case{"dddd, d. MMMM yyyy", "dddd, d. MMMM yyyy"},
                        Case{"d 'de' MMMM", "d 'de' MMMM"}, Case{"dd g", "dd 'g'"},
                        Case{"'o''clock' d", "'o''clock' d"}, Case{"d''M", "d''M"}})
    EXPECT_EQ(ui::QtDatePicture(c.windows).toStdString(), c.qt) << c.windows;
}

// Without a sound server or device (as on CI) the calls come back and
// nothing fails.
TEST(Sound, WithoutAudioEveryCallReturns) {
  // Covers a missing file as well as the default sound.
  ui::PlayFileOrDefault("/nonexistent/sound.wav");
  ui::PlayDefaultSound();
  SUCCEED();
}

}  // namespace
}  // namespace almanor::testing
