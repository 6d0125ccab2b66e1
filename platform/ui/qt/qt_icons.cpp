/*
 * Draws the icon resources from SVG files: fileOf maps a resource number to a Qt resource path,
 * resourcePixmap renders that file onto a transparent pixmap of the requested size, and
 * resourceIcon gathers renders at four sizes into one QIcon.
 */
#include "platform/ui/qt/qt_icons.h"

#include <QApplication>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/ui/windows.h"

namespace platform::ui::qt {
namespace {

const char* fileOf(int resource) {
  switch (resource) {
    case kIconProgram: return ":/zelk/icons/program.svg";
    case kIconNotice: return ":/zelk/icons/notice.svg";
    case kBitmapLogo: return ":/zelk/icons/logo.svg";
    case kIconNetwork: return ":/zelk/icons/network.svg";
    case kIconPrinter: return ":/zelk/icons/printer.svg";
    default: return nullptr;
  }
}

}  // namespace

QPixmap resourcePixmap(int resource, QSize size) {
  const char* file = fileOf(resource);
  // An unknown number or an empty size gives a null pixmap rather than an attempt to render.
  if (!file || size.isEmpty()) return {};
  QSvgRenderer svg{QString(file)};
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  svg.render(&p);
  return pixmap;
}

QIcon resourceIcon(int resource) {
  // The program icon is the program's own when it gave the application one.
  if (resource == kIconProgram && !QApplication::windowIcon().isNull()) return QApplication::windowIcon();
  QIcon icon;
  // QIcon picks among the four square sizes by the size asked of it; when every render is null the
  // icon stays empty.
  for (int side : {16, 24, 32, 48}) {
    QPixmap p = resourcePixmap(resource, {side, side});
    if (!p.isNull()) icon.addPixmap(p);
  }
  return icon;
}

}  // namespace platform::ui::qt
