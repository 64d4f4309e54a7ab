// Where the platform has threads, the player's own worker keeps the time, so that the picture
// moves on also while a handler keeps the GUI thread busy.
#include "ui/picture_views/animation_driver.h"

#include "ui/pictures/animation_player.h"

namespace ui {
namespace {

class WorkerDriver final : public AnimationDriver {
public:
    explicit WorkerDriver(pictures::AnimationPlayer& player) : player_(player) { player_.start(); }
    void setShown(bool shown) override { player_.setShown(shown); }

private:
    pictures::AnimationPlayer& player_;
};

} // namespace

std::unique_ptr<AnimationDriver> driveAnimation(pictures::AnimationPlayer& player) {
    return std::make_unique<WorkerDriver>(player);
}

} // namespace ui
