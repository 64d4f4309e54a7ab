#pragma once
// For a process that is about to die of a fatal error: closes the error box with its OK button
// once it shows, after checking it is the box it should be (caption "错误", the error icon, one
// button), and prints its text on standard error for the parent to match. A wrong box ends the
// process with status 4; no box within 20 s, with status 3.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

// Exit code -1 as the parent sees it: Linux keeps the low 8 bits of the status (255); Windows
// reports all 32 (0xFFFFFFFF).
#ifdef _WIN32
inline constexpr int minusOneAsSeen = -1;
#else
inline constexpr int minusOneAsSeen = 255;
#endif

inline void answerErrorBoxWithOk() {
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
    QTimer::singleShot(20000, [] { std::_Exit(3); });
}

} // namespace testing_support
