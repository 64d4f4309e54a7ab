// Fatal errors end the program with exit code -1 (status 255) after an error box titled "错误" with
// an error icon and one OK button; an orderly end's routines are not run. The last tests run the
// real program with a fault injected (fault_injection.cpp) where no handler is involved.

#include "program_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

using namespace testing_support;

namespace {

// In the dying process: closes the error box with its OK button once it shows, after checking it
// is the box it should be; a wrong box ends the process with another status.
void answerErrorBoxWithOk() {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        const bool right = box->windowTitle() == QString("错误") &&
                           box->icon() == QMessageBox::Critical && box->buttons().size() == 1;
        if (!right) {
            std::_Exit(4);
        }
        std::fprintf(stderr, "error box: %s\n", box->text().toStdString().c_str());
        QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
    });
    poll->start(20);
    QTimer::singleShot(20000, [] { std::_Exit(3); }); // no box ever showed
}

void countEnd() {
    std::fprintf(stderr, "end routine ran\n");
}

} // namespace

TEST(FatalErrorDeathTest, ShowsAnErrorBoxThenExitsWithMinusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            app::Shell shell;
            shell.registerEndRoutine(&countEnd);
            answerErrorBoxWithOk();
            app::fatalError("test fault");
        },
        testing::ExitedWithCode(255), "error box: test fault\n$");
}

TEST(FatalErrorDeathTest, AHandlerAddressingNoControlIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The program's own handlers, bound by the shell. The test's QApplication has no
            // last-resort catch, so only the binding's guard can turn the fault into the box.
            app::Shell shell;
            shell.loadMainWindow();
            ui::writeProperty(ui::分组框2, ui::Property::Visible, false);
            answerErrorBoxWithOk();
            QTimer::singleShot(0, [] {
                const QPoint button = inWindow(ui::按钮1, {20, 10});
                QWindow* window = topLevel();
                // A second window, built and gone, leaves the control layer addressing none: the
                // batch handler's first read of a control faults.
                std::make_unique<ui::FormWindow>().reset();
                QTest::mouseClick(window, Qt::LeftButton, {}, button);
            });
            shell.runLoop();
            std::_Exit(0); // not reached when the fault is fatal
        },
        testing::ExitedWithCode(255), "error box: .*no control with identifier");
}

namespace {

struct InjectedFault {
    const char* name; // $FOKARIUM_FAULT, see fault_injection.cpp
    const char* boxText;
};

// What the user reads in the box; the internal faults add what went wrong.
const InjectedFault injectedFaults[] = {
    {"build-no-memory", "内存不足。"},
    {"build-fails", "无法创建主窗口。\ninjected fault"},
    {"loop-no-memory", "内存不足。"},
    {"loop-fails", "程序内部错误：injected fault"},
};

} // namespace

TEST(FatalErrorTest, AFaultOutsideTheHandlersShowsTheErrorBoxThenExitsWithMinusOne) {
    for (const InjectedFault& fault : injectedFaults) {
        SCOPED_TRACE(fault.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("LD_PRELOAD", FOKARIUM_FAULT_INJECTION);
        environment.insert("FOKARIUM_FAULT", fault.name);
        // A sanitizer build's runtime need not come first: the injection is loaded before it.
        environment.insert("ASAN_OPTIONS",
                           environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(FOKARIUM_PROGRAM, {});
        ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end";
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 255) << errors.toStdString();
        const QString box = QString("error box: caption '错误', icon %1, 1 button(s), text '%2'\n")
                                .arg(static_cast<int>(QMessageBox::Critical))
                                .arg(QString::fromUtf8(fault.boxText));
        EXPECT_TRUE(errors.contains(box)) << errors.toStdString();
        EXPECT_EQ(errors.count("error box:"), 1) << "one box, answered once";
    }
}
