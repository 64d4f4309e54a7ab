// Runs GoogleTest inside a QApplication, with the program's default GUI font, as the program itself
// sets it up: on Qt's offscreen platform unless the environment names another (the Windows
// build's tests name Windows' own, under Wine).

#include "ui/controls/fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ui::allowSyntheticBoldAtEverySize();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ui::installDefaultGuiFont();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
