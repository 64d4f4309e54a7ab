// On a desktop Qt's loop blocks, and returns once it is told to quit.
#include "app/event_loop.h"

#include <QApplication>

namespace app {

int runEventLoop() {
    return QApplication::exec();
}

void endEventLoop(int exitCode, const std::function<void()>&) {
    QCoreApplication::exit(exitCode); // runEventLoop returns, and its caller finishes
}

} // namespace app
