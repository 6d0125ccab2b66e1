#pragma once
// The programs' icon resources, drawn by us: 1 the program, 2 the notice,
// 11 the logo, 100 two networked computers, 101 a printer.
#include <QIcon>
#include <QPixmap>

namespace platform::ui::qt {

// The resource at the size given; an empty pixmap for an unknown number.
// As a window icon, resource 1 is the application's icon when the program
// set one (its desktop identity), ours otherwise.
QPixmap resourcePixmap(int resource, QSize size);
QIcon resourceIcon(int resource);

}  // namespace platform::ui::qt
