#pragma once
// Work that need not hold up the GUI thread: on another thread where the platform has threads, at
// once where it has only the one.

#include <functional>

namespace ui {

void runInBackground(std::function<void()> work);

} // namespace ui
