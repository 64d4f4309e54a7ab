// A page has one thread: a timer of the GUI thread advances the player to each frame's time. The
// timer runs also while a handler pauses (the pause yields to the browser and lets this timer's
// events through), so that the picture moves on during the pause after a press on it.
#include "ui/picture_views/animation_driver.h"

#include "ui/picture_views/pause_passes.h"
#include "ui/pictures/animation_player.h"

#include <QTimer>
#include <algorithm>
#include <chrono>

namespace ui {
namespace {

class TimerDriver final : public AnimationDriver {
public:
    explicit TimerDriver(pictures::AnimationPlayer& player) : player_(player) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        letThroughPauses(timer_);
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
        step();
    }

    void setShown(bool shown) override {
        player_.setShown(shown);
        if (shown && awaitingShown_) {
            awaitingShown_ = false;
            step();
        }
    }

private:
    void step() {
        using Kind = pictures::AnimationPlayer::NextStep::Kind;
        const pictures::AnimationPlayer::NextStep next = player_.advance();
        switch (next.kind) {
        case Kind::At: {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                next.at - std::chrono::steady_clock::now());
            timer_.start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds(0)));
            break;
        }
        case Kind::WhenShown:
            awaitingShown_ = true;
            break;
        case Kind::Never:
            break;
        }
    }

    pictures::AnimationPlayer& player_;
    QTimer timer_;
    bool awaitingShown_ = false;
};

} // namespace

std::unique_ptr<AnimationDriver> driveAnimation(pictures::AnimationPlayer& player) {
    return std::make_unique<TimerDriver>(player);
}

} // namespace ui
