// Start-up on Linux: a display to show the window on, and fontconfig read ahead.
#include "app/platform_start.h"

#include "app/display_check_linux.h"

#include <fontconfig/fontconfig.h>

namespace app {

PlatformStart startPlatform() {
    PlatformStart start;
    start.problem = displayProblem();
    if (!start.problem) {
        // Fontconfig reads its configuration and font caches once per process, at the first
        // font lookup: a good share of the work before the first paint, and nothing before that
        // lookup needs it. So it is read on another core while Qt connects to the display.
        // Reading it twice would be harmless (fontconfig keeps the reading that finished
        // first); the join before the first font only saves doing the work again.
        start.fontPreparation = std::thread([] { FcInit(); });
    }
    return start;
}

} // namespace app
