/*
 * Owns the main window and ends the program once it is gone. runProgram checks the platform,
 * builds the Application (whose notify turns escaping exceptions into fatalError), joins the font
 * preparation, then a Shell loads the window and runs the loop. A close or destroyWindow goes
 * through requestDestroy, which marks the window and posts a DestroyMessage; Shell::event destroys
 * it later, and when nothing is left after the loop has started, the loop is ended. The end
 * routines then run after runLoop returns, or inside endEventLoop where the loop never returns.
 */
#include "app/shell.h"

#include "app/event_bindings.h"
#include "app/event_loop.h"
#include "app/platform_start.h"
#include "app/popup_focus.h"
#include "ui/controls/fonts.h"
#include "ui/form/form_window.h"
#include "ui/form_data/form.h"
#include "ui/texts/gbk_text.h"
#include "ui/texts/program_texts.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace app {
namespace {

constexpr int exitCodeFatal = -1;

// Set by the constructor and cleared only by that same shell's destructor, so instance() gives
// nullptr before a Shell exists and after it is gone.
Shell* theShell = nullptr;

// The private message that destroys a window marked by destroyWindow.
const QEvent::Type destroyMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

class DestroyMessage : public QEvent {
public:
    explicit DestroyMessage(ui::ControlId window) : QEvent(destroyMessage), window(window) {}
    const ui::ControlId window;
};

// The handlers' faults end the program inside the handlers' own frames (guardedHandler). What is
// left for here is a fault that starts inside Qt itself, such as its own failed allocation: the
// last resort, once it has unwound through Qt, is the same fatal error.
class Application : public QApplication {
    Q_OBJECT

public:
    using QApplication::QApplication;

    // The catch needs no return: reportFatalFault never returns.
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            reportFatalFault(std::current_exception());
        }
    }
};

} // namespace

void reportFatalFault(std::exception_ptr fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const std::bad_alloc&) {
        fatalError(ui::fromGbk(texts::errors::outOfMemory));
    } catch (const std::exception& error) {
        fatalError(ui::fromGbk(texts::errors::internal) + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        fatalError(ui::fromGbk(texts::errors::internal));
    }
}

Shell::Shell() {
    theShell = this;
}

Shell::~Shell() {
    // The windows are destroyed while instance() still finds this shell.
    loaded_.clear();
    if (theShell == this) {
        theShell = nullptr;
    }
}

Shell* Shell::instance() {
    return theShell;
}

void Shell::loadMainWindow() {
    try {
        auto window = std::make_unique<ui::FormWindow>();
        ui::FormWindow* raw = window.get();
        loaded_.push_back({std::move(window), false});
        bindEventHandlers(*raw);
        // Both callbacks pass the main window's own id, the only one requestDestroy accepts.
        raw->onDestroyRequested([this] { requestDestroy(ui::windowRecord().id); });
        raw->onCloseRequested([this] {
            // The user closed it: the window goes once the close has been handled.
            requestDestroy(ui::windowRecord().id);
        });
        raw->createAndShow();
    } catch (const std::bad_alloc&) {
        fatalError(ui::fromGbk(texts::errors::outOfMemory));
    } catch (const std::exception& fault) {
        fatalError(ui::fromGbk(texts::errors::noMainWindow) + QStringLiteral("\n") +
                   QString::fromLocal8Bit(fault.what()));
    }
}

int Shell::runLoop() {
    loopStarted_ = true;
    // Only destroy ends the loop, and only when the last window leaves the list, so a loop started
    // with nothing loaded would have nothing to end it; 0 is returned instead.
    if (loaded_.empty()) {
        return 0;
    }
    return runEventLoop();
}

void Shell::registerEndRoutine(void (*routine)()) {
    // A routine registered twice keeps its first place and runs once.
    if (std::find(endRoutines_.begin(), endRoutines_.end(), routine) == endRoutines_.end()) {
        endRoutines_.push_back(routine);
    }
}

void Shell::runEndRoutines() {
    for (auto* routine : endRoutines_) {
        routine();
    }
}

ui::FormWindow* Shell::mainWindow() const {
    return loaded_.empty() ? nullptr : loaded_.front().window.get();
}

void Shell::requestDestroy(ui::ControlId window) {
    if (window != ui::windowRecord().id || loaded_.empty()) {
        return; // only the main window is ever destroyed this way
    }
    loaded_.front().pendingDestroy = true;
    // The window is not deleted here, with its close or handler still on the stack, but when the
    // posted message arrives.
    QCoreApplication::postEvent(this, new DestroyMessage(window));
}

bool Shell::event(QEvent* event) {
    if (event->type() != destroyMessage) {
        return QObject::event(event);
    }
    // Clearing the flag first makes a second request's message, for example a close followed by
    // destroyWindow, find nothing to do.
    if (!loaded_.empty() && loaded_.front().pendingDestroy) {
        loaded_.front().pendingDestroy = false;
        destroy(loaded_.front().window.get());
    }
    return true;
}

void Shell::destroy(ui::FormWindow* window) {
    const auto found =
        std::find_if(loaded_.begin(), loaded_.end(),
                     [window](const LoadedWindow& w) { return w.window.get() == window; });
    if (found == loaded_.end()) {
        return;
    }
    loaded_.erase(found);
    // Before the loop has started there is no loop to end; runLoop then sees the empty list and
    // returns 0. The call is queued, so the loop ends after the current event.
    if (loaded_.empty() && loopStarted_) {
        QMetaObject::invokeMethod(
            qApp, [this] { endEventLoop(0, [this] { runEndRoutines(); }); }, Qt::QueuedConnection);
    }
}

void fatalError(const QString& message) {
    if (qApp) {
        QMessageBox box(QMessageBox::Critical, ui::fromGbk(texts::errors::caption), message,
                        QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    } else {
        std::fprintf(stderr, "fokarium: %s\n", message.toLocal8Bit().constData());
    }
    // _Exit also skips atexit handlers and static destructors.
    std::_Exit(exitCodeFatal); // at once: no end-of-program routine runs
}

int runProgram(int argc, char** argv) {
    ui::allowSyntheticBoldAtEverySize(); // before the first font is loaded
    // Checked before QApplication exists, since Qt aborts when it cannot reach a display.
    PlatformStart platform = startPlatform();
    if (platform.problem) {
        std::fprintf(stderr, "fokarium: %s\n", platform.problem->c_str());
        return exitCodeFatal;
    }
    Application application(argc, argv);
    // Otherwise Qt would leave the loop as the window closes, before the DestroyMessage has
    // destroyed it.
    QApplication::setQuitOnLastWindowClosed(false); // the shell ends the loop after the destroy
    QGuiApplication::setDesktopFileName(QStringLiteral(FOKARIUM_APP_ID));
    // Joined here, just before installDefaultGuiFont loads the first font.
    if (platform.fontPreparation.joinable()) {
        platform.fontPreparation.join();
    }
    ui::installDefaultGuiFont();
    keepFocusAfterPopups();

    Shell shell;
    shell.loadMainWindow();
    const int exitCode = shell.runLoop();
    // Reached on a desktop once the loop returns; where the loop never returns, endEventLoop's
    // finish runs them instead.
    shell.runEndRoutines();
    return exitCode;
}

} // namespace app

#include "shell.moc"
