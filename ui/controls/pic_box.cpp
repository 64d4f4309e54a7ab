#include "ui/controls/pic_box.h"

#include "ui/controls/colours.h"
#include "ui/controls/widget_pointer.h"
#include "ui/picture_views/picture_views.h"

#include <QBackingStore>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <vector>

namespace ui {
namespace {

// The picture boxes that exist; touched on the GUI thread only.
std::vector<PicBoxWidget*>& liveBoxes() {
    static std::vector<PicBoxWidget*> boxes;
    return boxes;
}

// How long after the window's first paint the views prepare what they show later: the window
// is on screen a few milliseconds after that paint, and a hand needs far longer to reach a box.
constexpr std::chrono::milliseconds preparationDelay{200};

} // namespace

PicBoxWidget::PicBoxWidget(const ControlRecord& record, std::unique_ptr<PictureView> view,
                           QWidget* parent)
    : QWidget(parent), background_(record.background), view_(std::move(view)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    liveBoxes().push_back(this);
    if (!view_) {
        return;
    }
    if (window()->isVisible()) {
        windowPainted_ = true; // made in a window that is already up: nothing to wait for
    } else {
        window()->installEventFilter(this); // until the window's first paint
    }
}

PicBoxWidget::~PicBoxWidget() {
    auto& boxes = liveBoxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
    view_.reset(); // stops an animation before the widget it reports to goes
}

void PicBoxWidget::paintNewFramesNow() {
    for (PicBoxWidget* box : liveBoxes()) {
        if (box->framePending_.load() && box->isVisible()) {
            box->paintOwnAreaNow();
        }
    }
}

void PicBoxWidget::paintOwnAreaNow() {
    // QWidget::repaint() would also paint every other pending change of the window; this paints
    // the box's own area of the window, and nothing else, straight into the window's backing store.
    QWidget* top = window();
    QBackingStore* store = top->backingStore();
    QWindow* handle = top->windowHandle();
    if (!store || !handle || !handle->isExposed()) {
        return;
    }
    const QRect area = QRect(mapTo(top, QPoint(0, 0)), size()) & top->rect();
    if (area.isEmpty()) {
        return;
    }
    store->beginPaint(area);
    {
        QPainter painter(store->paintDevice());
        top->render(&painter, area.topLeft(), QRegion(area),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    store->endPaint();
    store->flush(area, handle);
}

void PicBoxWidget::frameReady() {
    if (!framePending_.exchange(true)) {
        QMetaObject::invokeMethod(
            this, [this] { update(); }, Qt::QueuedConnection);
    }
}

bool PicBoxWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == window()) {
        watched->removeEventFilter(this);
        // Queued: it runs once the window's first picture has been painted and sent out.
        QMetaObject::invokeMethod(
            this,
            [this] {
                windowPainted_ = true;
                startWhenReady();
            },
            Qt::QueuedConnection);
        // That picture goes out as soon as the window is mapped, while the window manager is
        // still at work on the window and the X server has yet to show the picture. Preparing a
        // picture takes a core for milliseconds, which on a machine of two cores would hold up
        // the window's appearance; a moment later the window is on screen and the core is free.
        // The moment needs no precision (a precise timer is a multimedia timer on Windows).
        QTimer::singleShot(preparationDelay, Qt::CoarseTimer, this,
                           [this] { view_->prepare(*this); });
    }
    return false;
}

void PicBoxWidget::paintEvent(QPaintEvent*) {
    framePending_.store(false);
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(background_));
    if (!view_) {
        return;
    }
    painted_ = true;
    startWhenReady();
    view_->paint(painter, rect(), *this);
}

void PicBoxWidget::startWhenReady() {
    // An animation starts when its box is first painted, but not before the window's first
    // picture has gone out: the animation's thread begins by decoding its file, and on a machine
    // of two cores that took a core from the building, mapping and painting of the window.
    if (started_ || !painted_ || !windowPainted_) {
        return;
    }
    started_ = true;
    view_->start([this] { frameReady(); });
}

void PicBoxWidget::showEvent(QShowEvent*) {
    if (view_) {
        view_->setShown(true);
    }
}

void PicBoxWidget::hideEvent(QHideEvent*) {
    if (view_) {
        view_->setShown(false);
    }
}

PicBoxControl::PicBoxControl(const ControlRecord& record, ControlHost& host, QWidget* parent)
    : WidgetControl(record, host,
                    new PicBoxWidget(record, makePictureView(record.picture), parent)) {
    if (record.handPointer) {
        if (const auto pointer = handPointer()) {
            setPointer(*widget(), *pointer);
        }
    }
}

} // namespace ui
