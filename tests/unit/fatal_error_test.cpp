// Faults that end the program as a fatal error (exit code -1 after the error box:
// fatal_error_box_test.cpp): a handler's, and, in the real program with a fault injected
// (fault_injection.cpp, fault_injected_program.h), those where no handler is involved.

#include "error_box_answer.h"
#include "fault_injected_program.h"
#include "program_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

using namespace testing_support;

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
        testing::ExitedWithCode(minusOneAsSeen), "error box: .*no control with identifier");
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
        QProcess program;
        startWithFault(program, fault.name);
        ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end";
        // Windows' C library ends a text stream's lines with CR LF.
        const QString errors =
            QString::fromUtf8(program.readAllStandardError()).replace("\r\n", "\n");
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), minusOneAsSeen) << errors.toStdString();
        const QString box = QString("error box: caption '错误', icon %1, 1 button(s), text '%2'\n")
                                .arg(static_cast<int>(QMessageBox::Critical))
                                .arg(QString::fromUtf8(fault.boxText));
        EXPECT_TRUE(errors.contains(box)) << errors.toStdString();
        EXPECT_EQ(errors.count("error box:"), 1) << "one box, answered once";
    }
}
