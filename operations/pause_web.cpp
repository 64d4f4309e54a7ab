// A page has one thread, and the browser shows nothing new until it gets it back: the pause
// yields to the browser in short steps (emscripten's Asyncify keeps the handler's place), and
// meanwhile lets through only what the picture needs (its clock, painting). Input, closing and
// timers wait, as behind a busy GUI thread, and are delivered in their order once the pause is
// over.
#include "operations/pause.h"

#include "ui/controls/pic_box.h"
#include "ui/picture_views/pause_passes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <emscripten.h>
#include <memory>
#include <vector>

namespace operations {
namespace {

bool waitsForThePause(const QObject& receiver, const QEvent& event) {
    if (ui::passesPauses(receiver)) {
        return false;
    }
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Close:
    case QEvent::Timer:
        return true;
    default:
        return false;
    }
}

class HeldEvents final : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!waitsForThePause(*receiver, *event)) {
            return false;
        }
        held_.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }

    void deliver() {
        for (Held& held : held_) {
            if (held.receiver) {
                QCoreApplication::postEvent(held.receiver, held.event.release());
            }
        }
        held_.clear();
    }

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> held_;
};

} // namespace

void pause(int milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    HeldEvents held;
    QCoreApplication::instance()->installEventFilter(&held);
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        const auto step = std::min<Clock::duration>(std::chrono::milliseconds(10), deadline - now);
        emscripten_sleep(static_cast<unsigned>(
            std::max<long long>(1, std::chrono::ceil<std::chrono::milliseconds>(step).count())));
        ui::PicBoxWidget::paintNewFramesNow();
    }
    QCoreApplication::instance()->removeEventFilter(&held);
    held.deliver();
}

} // namespace operations
