/*
 * Implements the Host interface with Qt dialogs owned by the layer's foreground native window, so
 * each box or dialog opens over whatever window is in front. Text crosses into and out of Qt
 * through the Windows-1252 conversions of qt_text. A file name chosen in the open dialog is
 * refused when it cannot be held in that encoding. Sounds go to the libcanberra helpers, and
 * documents open through the desktop's handler for local file URLs.
 */
#include "almanor/ui/qt_host.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "almanor/ui/qt_text.h"
#include "almanor/ui/sound.h"
#include "platform/text/cp1252.h"

namespace almanor::ui {
namespace {

// Texts break lines with CR LF; the toolkit wants LF.
QString BoxText(std::string_view text) {
  QString t = ToQString(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t;
}

}  // namespace

QtHost::QtHost(Layer& layer) : layer_(layer) {}
QtHost::~QtHost() = default;

int QtHost::MessageBox(std::string_view text, std::string_view title, unsigned flags) {
  // ForegroundNative gives an opaque pointer that is taken to be a QWidget; if it is null, the box
  // opens as a top-level window.
  auto* owner = static_cast<QWidget*>(layer_.ForegroundNative());
  QMessageBox box(owner);
  box.setWindowTitle(ToQString(title));
  box.setText(BoxText(text));
  box.setTextFormat(Qt::PlainText);
  // Bits 0xF0 of flags pick the icon and bits 0x0F the buttons; any icon value other than
  // kBoxExclamation leaves the box with no icon.
  if ((flags & 0xF0) == kBoxExclamation) box.setIcon(QMessageBox::Warning);
  if ((flags & 0x0F) == kBoxYesNo) {
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    box.addButton(QMessageBox::No);
    // Yes is the default button, so Enter answers Yes.
    box.setDefaultButton(yes);
    box.exec();
    // Closing the box without an answer keeps the list, as Yes does.
    return box.clickedButton() && box.standardButton(box.clickedButton()) == QMessageBox::No ? kAnswerNo
                                                                                             : kAnswerYes;
  }
  // Any button value other than kBoxYesNo gives a single OK button, and the answer is then
  // kAnswerOk whatever the user does.
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
  return kAnswerOk;
}

std::optional<std::string> QtHost::OpenFile(std::string_view title, std::string_view filterName,
                                            std::string_view pattern, std::string_view start) {
  auto* owner = static_cast<QWidget*>(layer_.ForegroundNative());
  // Builds Qt's filter text: for example, name "Sounds" and pattern "*.wav" give "Sounds (*.wav)".
  QString filter = ToQString(filterName) + " (" + ToQString(pattern) + ")";
  QString chosen = QFileDialog::getOpenFileName(owner, ToQString(title), ToQString(start), filter);
  // An empty result means the dialog was cancelled.
  if (chosen.isEmpty()) return std::nullopt;
  // The path goes back to the caller in Windows-1252, and a name that would come back altered
  // cannot be stored. The user is told, and nothing is returned.
  if (!FitsCp1252(chosen)) {
    MessageBox("The name of this file has characters that Almanor's settings cannot hold;\r\n"
               "the sound was not changed.",
               "Almanor", kBoxExclamation);
    return std::nullopt;
  }
  return FromQString(chosen);
}

std::int32_t QtHost::ChooseColour(std::int32_t initial, CustomColourTable& custom) {
  auto* owner = static_cast<QWidget*>(layer_.ForegroundNative());
  // Only the slots that both Qt's custom colour list and the caller's table have are copied in and
  // out, so neither is indexed past its end.
  int slotCount = std::min<int>(QColorDialog::customCount(), static_cast<int>(custom.size()));
  for (int i = 0; i < slotCount; ++i) QColorDialog::setCustomColor(i, FromColourRef(custom[static_cast<std::size_t>(i)]));
  QColor chosen = QColorDialog::getColor(FromColourRef(initial), owner);
  // Custom colours are copied back even when the dialog is cancelled, so edits to the custom slots
  // are kept.
  for (int i = 0; i < slotCount; ++i)
    custom[static_cast<std::size_t>(i)] = ToColourRef(QColorDialog::customColor(i));
  // -1 means cancelled; a real colour value fits in 24 bits and never equals -1.
  return chosen.isValid() ? ToColourRef(chosen) : -1;
}

void QtHost::PlaySoundFile(std::string_view file) {
  // The stored name is Windows-1252; the sound library is given the host's UTF-8 path.
  PlayFileOrDefault(platform::text::cp1252ToUtf8(file));
}

void QtHost::Beep() { PlayDefaultSound(); }

void QtHost::OpenDocument(const std::filesystem::path& file) {
  // Qt reads the native narrow path as UTF-8.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

}  // namespace almanor::ui
