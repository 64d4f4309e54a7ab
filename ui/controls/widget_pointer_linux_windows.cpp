// A desktop's window system shows a pointer of any image.
#include "ui/controls/widget_pointer.h"

#include <QWidget>

namespace ui {

void setPointer(QWidget& widget, const QCursor& pointer) {
    widget.setCursor(pointer);
}

} // namespace ui
