// In a page the pointer is the CSS cursor of the canvas the program draws into. Qt's web platform
// sets it for the standard pointers only and shows the arrow for one of an image of its own. So
// the widget asks Qt for the browser's hand, and once Qt has set that (right after the widget's
// enter event), the canvas is given the image itself, with the hand as the fallback. The image is
// written out as a PNG the first time the pointer comes over the widget, not while the window is
// being built: the page's one thread has better things to do before the first picture.
#include "ui/controls/widget_pointer.h"

#include <QBuffer>
#include <QByteArray>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <emscripten/val.h>

#include <string>
#include <utility>

namespace ui {
namespace {

std::string cssCursor(const QCursor& pointer) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pointer.pixmap().toImage().save(&buffer, "PNG");
    const QPoint hotSpot = pointer.hotSpot();
    return "url(data:image/png;base64," + png.toBase64().toStdString() + ") " +
           std::to_string(hotSpot.x()) + " " + std::to_string(hotSpot.y()) + ", pointer";
}

class CanvasPointer : public QObject {
public:
    CanvasPointer(QWidget& widget, QCursor pointer)
        : QObject(&widget), widget_(widget), pointer_(std::move(pointer)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter) {
            QTimer::singleShot(0, this, [this] {
                if (widget_.underMouse()) {
                    if (css_.empty()) {
                        css_ = cssCursor(pointer_);
                    }
                    // The page hands Qt its canvas as the one container element.
                    emscripten::val::module_property("qtContainerElements")[0]["style"].set(
                        "cursor", css_);
                }
            });
        }
        return false;
    }

private:
    QWidget& widget_;
    QCursor pointer_;
    std::string css_; // written when first needed
};

} // namespace

void setPointer(QWidget& widget, const QCursor& pointer) {
    widget.setCursor(Qt::PointingHandCursor);
    new CanvasPointer(widget, pointer);
}

} // namespace ui
