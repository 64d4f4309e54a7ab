// Start-up in a page: the page is the display, and the face is built in. The page's own title bar
// closes the window as a window frame's close button does.
#include "app/platform_start.h"

#include "app/shell.h"
#include "ui/form/form_window.h"
#include "ui/form/window_widget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWindow>
#include <emscripten.h>
#include <malloc.h>

#include <string>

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

// The windows the program shows, for whoever looks after the page (its tests among them): on a
// desktop the window system lists them, in a page they are drawn into the one canvas. A JSON list
// of each shown window's title, whether it is a pop-up (a drop-down list), whether it is the
// active one (the window that the canvas's keys go to) and its place in the canvas, in CSS pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* fokariumWindows() {
    QJsonArray windows;
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible()) {
            continue;
        }
        const QRect place = window->geometry();
        windows.append(QJsonObject{{"title", window->title()},
                                   {"popup", window->type() == Qt::Popup},
                                   {"active", window == QGuiApplication::focusWindow()},
                                   {"x", place.x()},
                                   {"y", place.y()},
                                   {"width", place.width()},
                                   {"height", place.height()}});
    }
    static std::string json;
    json = QJsonDocument(windows).toJson(QJsonDocument::Compact).toStdString();
    return json.c_str();
}

// The bytes the program's heap holds in use, for whoever looks after the page (its tests among
// them): a page has no figure of a process's resident memory, and the WebAssembly memory only
// grows, by a fifth at a time, so neither tells a leak of a few kilobytes.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned long fokariumHeapInUse() {
    return static_cast<unsigned long>(mallinfo().uordblks);
}
