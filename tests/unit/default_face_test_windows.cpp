// On a Chinese Windows (code page 936, as the tests' Wine prefix is set up) the default GUI face
// is SimSun.

#include "ui/controls/fonts.h"

#include <gtest/gtest.h>
#include <windows.h>

TEST(DefaultFaceOnWindows, IsSimSunOnAChineseWindows) {
    ASSERT_EQ(GetACP(), 936u) << "the test prefix should be a Chinese Windows";
    EXPECT_EQ(ui::defaultGuiFace().toStdString(), "SimSun");
}
