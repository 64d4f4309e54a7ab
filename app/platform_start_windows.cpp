// Start-up on Windows: the desktop is always there, and the system's font list needs no reading
// ahead.
#include "app/platform_start.h"

namespace app {

PlatformStart startPlatform() {
    return {};
}

} // namespace app
