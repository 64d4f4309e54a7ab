// Put into the real program to make one fault happen where $FOKARIUM_FAULT says: loaded into the
// Linux program (LD_PRELOAD); linked into a Windows build of the program's own sources, where a
// program is one static file (fault_injected_program_<platform>.cpp). Answers the error box that
// should follow as a user would, with its one button, after writing what the box shows to
// standard error:
//   build-no-memory, build-fails: building the main window runs out of memory, or fails otherwise;
//   loop-no-memory, loop-fails: the same inside Qt's own dispatch of an event, once the window is
//   up and the event loop runs (no handler of the program is involved).

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace {

bool faultIs(const char* name) {
    const char* fault = std::getenv("FOKARIUM_FAULT");
    return fault && std::strcmp(fault, name) == 0;
}

[[noreturn]] void throwFault(bool noMemory) {
    if (noMemory) {
        throw std::bad_alloc();
    }
    throw std::runtime_error("injected fault");
}

void reportAndAnswer(QMessageBox& box) {
    std::fprintf(stderr, "error box: caption '%s', icon %d, %d button(s), text '%s'\n",
                 box.windowTitle().toStdString().c_str(), static_cast<int>(box.icon()),
                 static_cast<int>(box.buttons().size()), box.text().toStdString().c_str());
    std::fflush(stderr);
    if (!box.buttons().isEmpty()) {
        box.buttons().front()->click();
    }
}

// A throw in the program's event loop, through Qt's dispatch of a posted call; until the loop
// runs (a call made while the window is built), the call is posted again.
void throwInTheLoop() {
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (QThread::currentThread()->loopLevel() == 0) {
                throwInTheLoop();
                return;
            }
            throwFault(faultIs("loop-no-memory"));
        },
        Qt::QueuedConnection);
}

// Watches every event the program's QApplication dispatches. Posted calls only: a throw through
// a timer's dispatch leaves Qt's timers stopped.
class Watcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Show || !receiver->isWidgetType() ||
            !static_cast<QWidget*>(receiver)->isWindow()) {
            return false;
        }
        if (auto* box = qobject_cast<QMessageBox*>(receiver)) {
            QMetaObject::invokeMethod(
                box, [box] { reportAndAnswer(*box); }, Qt::QueuedConnection);
        } else if (!thrown_ && (faultIs("loop-no-memory") || faultIs("loop-fails"))) {
            thrown_ = true;
            throwInTheLoop();
        }
        return false;
    }

private:
    bool thrown_ = false;
};

// Runs when the program's QApplication is built.
void armInApplication() {
    qApp->installEventFilter(new Watcher(qApp));
}

[[maybe_unused]] const bool armed = [] {
    qAddPreRoutine(armInApplication);
    return true;
}();

} // namespace

// The main window's building sets its icon once; this stands in for Qt's own. On Linux it takes
// the place of Qt's function in the dynamic loader's lookup; on Windows the link puts it in place
// of every call to Qt's (ld's --wrap, tests/unit/CMakeLists.txt).
#ifdef _WIN32
extern "C" void __real__ZN7QWidget13setWindowIconERK5QIcon(QWidget*, const QIcon&);
extern "C" void __wrap__ZN7QWidget13setWindowIconERK5QIcon(QWidget* widget, const QIcon& icon) {
    if (faultIs("build-no-memory") || faultIs("build-fails")) {
        throwFault(faultIs("build-no-memory"));
    }
    __real__ZN7QWidget13setWindowIconERK5QIcon(widget, icon);
}
#else
void QWidget::setWindowIcon(const QIcon& icon) {
    if (faultIs("build-no-memory") || faultIs("build-fails")) {
        throwFault(faultIs("build-no-memory"));
    }
    using Real = void (*)(QWidget*, const QIcon&);
    static const auto real =
        reinterpret_cast<Real>(dlsym(RTLD_NEXT, "_ZN7QWidget13setWindowIconERK5QIcon"));
    real(this, icon);
}
#endif
