#pragma once
// What the platform does before Qt starts (platform_start_<platform>.cpp).

#include <optional>
#include <string>
#include <thread>

namespace app {

struct PlatformStart {
    PlatformStart() = default;
    PlatformStart(PlatformStart&&) = default;
    PlatformStart& operator=(PlatformStart&&) = default;
    ~PlatformStart() {
        if (fontPreparation.joinable()) {
            fontPreparation.join();
        }
    }

    // Why the program cannot show a window, in one line for standard error; nullopt when it can.
    std::optional<std::string> problem;
    // Work begun on another core for the first font; joined before the first font is loaded, and
    // at the latest when this goes. (std::thread, not std::jthread, which the web's C++ library
    // lacks.)
    std::thread fontPreparation;
};

PlatformStart startPlatform();

} // namespace app
