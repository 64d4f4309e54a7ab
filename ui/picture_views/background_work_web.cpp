// A page has one thread: the work is done at once.
#include "ui/picture_views/background_work.h"

namespace ui {

void runInBackground(std::function<void()> work) {
    work();
}

} // namespace ui
