#pragma once
// Who keeps the enter picture's time: a worker thread of the player's own where the platform has
// threads, the GUI thread's timer where it has none.

#include <memory>

namespace pictures {
class AnimationPlayer;
}

namespace ui {

class AnimationDriver {
public:
    virtual ~AnimationDriver() = default;
    // Whether the picture's box is on screen; a hidden animation goes on in time but draws nothing.
    virtual void setShown(bool shown) = 0;
};

// Starts playing `player`, which must outlive the driver.
std::unique_ptr<AnimationDriver> driveAnimation(pictures::AnimationPlayer& player);

} // namespace ui
