// Start-up in a page: the page is the display, and the face is built in. The page's own title bar
// closes the window as a window frame's close button does.
#include "app/platform_start.h"

#include "app/shell.h"
#include "ui/form/form_window.h"
#include "ui/form/window_widget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <emscripten.h>

namespace app {

PlatformStart startPlatform() {
    return {};
}

} // namespace app

// Called by the page's close button. While a modal question is open the window takes no input,
// its close button included, as on a desktop.
extern "C" EMSCRIPTEN_KEEPALIVE void fokariumCloseWindow() {
    const app::Shell* shell = app::Shell::instance();
    ui::FormWindow* window = shell ? shell->mainWindow() : nullptr;
    if (!window || QGuiApplication::modalWindow()) {
        return;
    }
    if (QWindow* handle = window->windowWidget().windowHandle()) {
        QCoreApplication::postEvent(handle, new QCloseEvent);
    }
}
