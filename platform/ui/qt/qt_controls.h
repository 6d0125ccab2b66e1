#pragma once
// The controls of the dialog toolkit on Qt Widgets: static texts, icons,
// raised-box panels and push buttons, made from their descriptions.
#include <QString>
#include <QWidget>

#include <string_view>

#include "platform/ui/windows.h"

namespace platform::ui::qt {

// The widget of one element, a child of parent (the client area or a panel).
// It is not yet placed.
QWidget* makeControl(const ElementSpec& element, QWidget* parent);

// Places a control at a position measured from its parent's lower left; a
// button that fits its caption takes its own width.
void placeControl(QWidget* control, const ElementSpec& element, Point position, Size size);

// A button caption: "~" marks the shortcut letter, as "&" does in Qt.
QString buttonText(std::string_view cp1252);

}  // namespace platform::ui::qt
