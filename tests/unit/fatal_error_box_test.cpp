// A fatal error shows an error box titled "错误", then ends the process at once with exit code -1,
// running no end-of-program routine. Runs on Linux and, under Wine, on Windows.

#include "app/shell.h"
#include "error_box_answer.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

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
            testing_support::answerErrorBoxWithOk();
            app::fatalError("test fault");
        },
        testing::ExitedWithCode(testing_support::minusOneAsSeen), "error box: test fault\n$");
}
