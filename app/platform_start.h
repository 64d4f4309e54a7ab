#pragma once
// What the platform does before Qt starts (platform_start_linux.cpp, platform_start_windows.cpp).

#include <optional>
#include <string>
#include <thread>

namespace app {

struct PlatformStart {
    // Why the program cannot show a window, in one line for standard error; nullopt when it can.
    std::optional<std::string> problem;
    // Work begun on another core for the first font; joined before the first font is loaded.
    std::jthread fontPreparation;
};

PlatformStart startPlatform();

} // namespace app
