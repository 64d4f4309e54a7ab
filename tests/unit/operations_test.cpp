// The shell's operations for handlers: sleeping and the message box (driven through the real Qt
// box, as a user answers it). Conversion and comparison: conversions_test.cpp.

#include "operations/message_box.h"
#include "operations/operations.h"
#include "program_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <cmath>

using namespace testing_support;

TEST(Operations, SleepBlocksTimersAndCountsADueTickOnce) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    QElapsedTimer clock;
    clock.start();
    operations::sleepMs(300);
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_EQ(ticks, 0) << "no timer tick may run while the GUI thread sleeps";
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 1) << "the ticks that fell due during the sleep come once, afterwards";
}

TEST(Operations, SleepWithANegativeCountReturnsAtOnce) {
    QElapsedTimer clock;
    clock.start();
    operations::sleepMs(-5000);
    EXPECT_LT(clock.elapsed(), 1000);
}

namespace {

// What a message box showed, read as it opened.
struct BoxSeen {
    QString title, text;
    QStringList buttons;
    bool applicationModal = false;
};

// Answers the next box as `how` says (see answerBox) and records what it showed.
void answerNextBox(const QString& how, BoxSeen& seen) {
    whenBoxShows([how, &seen](QMessageBox& box) {
        seen.title = box.windowTitle();
        seen.text = box.text();
        for (QAbstractButton* button : box.buttons()) {
            seen.buttons << button->text();
        }
        seen.applicationModal = box.windowModality() == Qt::ApplicationModal;
        answerBox(box, how);
    });
}

} // namespace

// Each button set shows its buttons, and the pressed button comes back as its number: OK 0,
// Cancel 1, Abort 2, Retry 3, Ignore 4, Yes 5, No 6. Esc and the title bar's close button give
// what the set's cancelling button gives.
TEST(Operations, MessageBoxButtonsAndResults) {
    struct Case {
        int set;
        const char* how;
        int expected;
        QStringList buttons;
    };
    const QStringList yesNo{"是", "否"};
    const QStringList abortRetryIgnore{"中止", "重试", "忽略"};
    const QStringList yesNoCancel{"是", "否", "取消"};
    const Case cases[] = {
        {4, "是", 5, yesNo},
        {4, "否", 6, yesNo},
        {4, "Esc", 6, yesNo},
        {4, "close", 6, yesNo},
        {0, "确定", 0, {"确定"}},
        {0, "Esc", 0, {"确定"}},
        {1, "确定", 0, {"确定", "取消"}},
        {1, "取消", 1, {"确定", "取消"}},
        {1, "Esc", 1, {"确定", "取消"}},
        {2, "中止", 2, abortRetryIgnore},
        {2, "重试", 3, abortRetryIgnore},
        {2, "忽略", 4, abortRetryIgnore},
        {3, "是", 5, yesNoCancel},
        {3, "取消", 1, yesNoCancel},
        {3, "close", 1, yesNoCancel},
        {5, "重试", 3, {"重试", "取消"}},
        {5, "Esc", 1, {"重试", "取消"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << ", answered " << c.how);
        BoxSeen seen;
        answerNextBox(c.how, seen);
        const int result =
            operations::messageBox("\xb2\xe2\xca\xd4", c.set, ui::Text("\xb1\xea\xcc\xe2"));
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(seen.title, QString("标题"));
        EXPECT_EQ(seen.text, QString("测试"));
        // The platform orders a set's buttons by their roles; the question's "是" stands first.
        QStringList shown = seen.buttons;
        QStringList expected = c.buttons;
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
        if (c.set == operations::buttonsYesNo) {
            EXPECT_EQ(seen.buttons, c.buttons);
        }
        EXPECT_TRUE(seen.applicationModal);
    }
}
