// Start-up on Windows: the desktop is always there, and the system's font list needs no reading
// ahead. The program marks itself as running with a named mutex, which the installer and the
// uninstaller look for so that they never replace or remove the files of a running copy.
#include "app/platform_start.h"

#include <windows.h>

namespace app {

namespace {

// The name the installer (packaging/windows/fokarium.nsi) opens; Local: this user's session.
constexpr wchar_t runningMarkName[] = L"Local\\Fokarium.Running";

} // namespace

PlatformStart startPlatform() {
    // The handle is never closed: Windows closes it when the process ends, however it ends, so
    // the mark lasts exactly as long as the program. A second copy opens the same mutex.
    CreateMutexW(nullptr, FALSE, runningMarkName);
    return {};
}

} // namespace app
