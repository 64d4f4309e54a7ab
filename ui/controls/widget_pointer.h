#pragma once
// The mouse pointer a widget shows while the mouse is over it (widget_pointer_<platform>.cpp).

#include <QCursor>

class QWidget;

namespace ui {

void setPointer(QWidget& widget, const QCursor& pointer);

} // namespace ui
