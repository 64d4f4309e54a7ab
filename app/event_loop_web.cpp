// In a page Qt's loop is the browser's: exec() hands the thread back to the browser for good
// (what was on the stack stays, as the program's state), so the end of the program happens
// where the loop is ended, and the page learns it from the runtime's exit.
#include "app/event_loop.h"

#include <QApplication>
#include <emscripten.h>

namespace app {

int runEventLoop() {
    return QApplication::exec(); // does not return
}

void endEventLoop(int exitCode, const std::function<void()>& finish) {
    finish();
    emscripten_force_exit(exitCode);
}

} // namespace app
