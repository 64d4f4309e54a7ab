// In a page Qt is its own window system, and a press that closes a pop-up from its edge makes the
// pop-up the active window (the pop-up holds the mouse); hidden, it left no shown window active,
// and the keys went nowhere until the next click. So when a hidden pop-up becomes the active
// window, or a pop-up closes and no shown window is active, the window the pop-up belongs to is
// made active again, as a desktop keeps it.
#include "app/popup_focus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace app {
namespace {

bool noShownWindowActive() {
    const QWindow* active = QGuiApplication::focusWindow();
    return !active || !active->isVisible();
}

// The window of the widget that opened the pop-up, once the events under way are done.
void activateOwnerLater(const QWidget* popup) {
    if (!popup->parentWidget()) {
        return;
    }
    QTimer::singleShot(0, qApp, [owner = QPointer<QWidget>(popup->parentWidget()->window())] {
        if (owner && owner->isVisible() && noShownWindowActive()) {
            owner->activateWindow();
        }
    });
}

const QWidget* popupOf(const QWindow* window) {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowType() == Qt::Popup && widget->windowHandle() == window) {
            return widget;
        }
    }
    return nullptr;
}

class PopupFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Hide && widget && widget->isWindow() &&
            widget->windowType() == Qt::Popup) {
            activateOwnerLater(widget);
        }
        return false;
    }
};

} // namespace

void keepFocusAfterPopups() {
    qApp->installEventFilter(new PopupFocus(qApp));
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* window) {
        if (window && !window->isVisible()) {
            if (const QWidget* popup = popupOf(window)) {
                activateOwnerLater(popup);
            }
        }
    });
}

} // namespace app
