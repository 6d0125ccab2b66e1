/*
 * Builds and places the Qt widgets for a window's elements. makeControl turns an ElementSpec into
 * a widget of its kind, applies its colours and preset font, and forces a fixed-pitch face on
 * edits. placeControl then gives the widget its final geometry: it converts the y coordinate
 * against the parent's height and makes icon pixmaps at the final size.
 */
#include "platform/ui/qt/qt_controls.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/ui/qt/qt_icons.h"
#include "platform/ui/qt/qt_window.h"

namespace platform::ui::qt {
namespace {

void applyColours(QWidget* w, const ElementSpec& e) {
  QPalette pal = w->palette();
  if (e.foreground >= 0) {
    pal.setColor(QPalette::WindowText, paletteColor(e.foreground));
    pal.setColor(QPalette::Text, paletteColor(e.foreground));
  }
  if (e.background >= 0) pal.setColor(QPalette::Window, paletteColor(e.background));
  w->setPalette(pal);
  // A negative colour index leaves that palette role as Qt has it, and the background is painted
  // only when one is given.
  w->setAutoFillBackground(e.background >= 0);
}

}  // namespace

QString buttonText(std::string_view cp1252) {
  QString in = qtText(cp1252);
  QString out;
  for (QChar c : in) {
    // A '&' is doubled so it shows literally, and '~' becomes Qt's mnemonic marker. For example,
    // "~Save & exit" becomes "&Save && exit", shown as "Save & exit" with S as its shortcut.
    if (c == '&') out += "&&";
    else if (c == '~') out += '&';
    else out += c;
  }
  return out;
}

QWidget* makeControl(const ElementSpec& e, QWidget* parent) {
  QWidget* w = nullptr;
  switch (e.kind) {
    case ElementSpec::Kind::Button: {
      auto* b = new QPushButton(buttonText(e.caption), parent);
      // Enter presses the button with the focus, as in any dialog, which
      // shows it as the default button meanwhile (preselection).
      b->setAutoDefault(true);
      // Buttons without a tab stop are skipped by Tab but still take focus when clicked.
      b->setFocusPolicy(e.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
      w = b;
      break;
    }
    case ElementSpec::Kind::Icon: {
      auto* l = new QLabel(parent);
      l->setAlignment(Qt::AlignCenter);
      // Only the resource name is kept on the label; placeControl sets the pixmap once the size is
      // known.
      l->setProperty("zelkResource", e.resource);
      w = l;
      break;
    }
    case ElementSpec::Kind::Panel: {
      auto* f = new QFrame(parent);
      f->setFrameStyle(QFrame::Panel | QFrame::Raised);
      f->setLineWidth(1);
      w = f;
      break;
    }
    case ElementSpec::Kind::Edit: {
      auto* t = new QPlainTextEdit(parent);
      t->setPlainText(qtText(e.caption));
      t->setLineWrapMode(e.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
      t->setReadOnly(e.readOnly);
      // Read-only still lets the keys move the cursor and select.
      if (e.readOnly) t->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
      if (e.backgroundRgb >= 0) {
        QPalette pal = t->palette();
        // Sets the Base role, which colours the text area, apart from the Window role that
        // applyColours sets.
        pal.setColor(QPalette::Base, QColor::fromRgb(static_cast<QRgb>(e.backgroundRgb)));
        t->setPalette(pal);
      }
      // The cursor starts at the top, so the text is shown from its beginning.
      t->moveCursor(QTextCursor::Start);
      w = t;
      break;
    }
    case ElementSpec::Kind::Text: {
      auto* l = new QLabel(qtText(e.caption), parent);
      l->setTextFormat(Qt::PlainText);
      l->setWordWrap(e.wordWrap);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      w = l;
      break;
    }
  }
  applyColours(w, e);
  if (!e.font.empty()) w->setFont(presetFont(e.font));
  if (e.kind == ElementSpec::Kind::Edit) {
    // Plain text is laid out in columns (reports pad them with blanks): the
    // preset's size and weight in the fixed-pitch face keep them aligned.
    QFont f = w->font();
    f.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    w->setFont(f);
  }
  return w;
}

void placeControl(QWidget* w, const ElementSpec& e, Point position, Size size) {
  // A fitCaption button takes the width Qt suggests for its caption, while its height stays as
  // laid out.
  if (e.kind == ElementSpec::Kind::Button && e.fitCaption) size.width = w->sizeHint().width();
  // A control without a parent uses a height of 0 for the conversion.
  const int parentHeight = w->parentWidget() ? w->parentWidget()->height() : 0;
  w->setGeometry(position.x, topFromBottom(parentHeight, position.y, size.height), size.width, size.height);
  if (e.kind == ElementSpec::Kind::Icon)
    static_cast<QLabel*>(w)->setPixmap(resourcePixmap(e.resource, QSize(size.width, size.height)));
}

}  // namespace platform::ui::qt
