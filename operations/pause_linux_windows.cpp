// The GUI thread sleeps in short steps; the picture's own thread draws the frames, and each step
// paints those that have come.
#include "operations/pause.h"

#include "ui/controls/pic_box.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace operations {

void pause(int milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    constexpr auto step = std::chrono::milliseconds(10);
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        std::this_thread::sleep_for(std::min<Clock::duration>(step, deadline - now));
        ui::PicBoxWidget::paintNewFramesNow();
    }
}

} // namespace operations
