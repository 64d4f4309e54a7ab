// The handlers' number and text conversions and text comparison. They follow the C library in
// the C locale whatever the user's locale: a handler's "0.5" is a half on every machine. These
// run on Linux and, under Wine, on Windows, whose C runtimes differ.

#include "operations/operations.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

// Sets the user's locale to one whose decimal separator is a comma, as the program's toolkit does
// from the environment at start; restores the C locale at the end. Linux and Windows name it
// differently.
class CommaLocale {
public:
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "German_Germany.1252", "de-DE"}) {
            if (std::setlocale(LC_ALL, name)) {
                name_ = name;
                break;
            }
        }
    }
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // The locale's name, or empty when the system has none of them.
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

} // namespace

TEST(Operations, ToTextOfIntegers) {
    const std::pair<int, const char*> cases[] = {{7, "7"}, {36, "36"}, {-2, "-2"}, {0, "0"}};
    for (const auto& [number, expected] : cases) {
        EXPECT_EQ(operations::toText(number), expected) << number;
    }
}

TEST(Operations, ToTextOfDoublesIsShortestWithThirteenDigits) {
    const std::pair<double, const char*> cases[] = {
        {10.0 - 1, "9"}, {0.0 - 1, "-1"}, {0.0, "0"}, {0.5, "0.5"}, {1.0 / 3, "0.3333333333333"},
        {1e20, "1e+20"}};
    for (const auto& [number, expected] : cases) {
        EXPECT_EQ(operations::toText(number), expected) << number;
    }
}

TEST(Operations, ToNumberFollowsAtof) {
    const std::pair<const char*, double> cases[] = {{"10", 10},     {"-1", -1}, {"  42abc", 42},
                                                    {"+3.5e1", 35}, {"abc", 0}, {"", 0},
                                                    {"0.25", 0.25}};
    for (const auto& [text, expected] : cases) {
        EXPECT_DOUBLE_EQ(operations::toNumber(text), expected) << text;
    }
}

TEST(Operations, CompareTextAsUnsignedBytes) {
    struct Case {
        std::string_view a, b;
        int expected;
    };
    const Case cases[] = {
        {"0", "0", 0},    {"-1", "0", -1},   {"1", "0", 1},
        {{}, "", 0},      {"ab", "abc", -1}, {"\xb1", "a", 1}, // a GBK lead byte sorts above ASCII
        {"abc", "ab", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(operations::compareText(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(Operations, ToNumberReadsAPointUnderALocaleWithADecimalComma) {
    const CommaLocale locale;
    ASSERT_FALSE(locale.name().empty())
        << "no German locale (Debian: locales-all; Windows: always there)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << locale.name();
    const std::pair<const char*, double> cases[] = {{"0.25", 0.25}, {"0,25", 0}, {"-1.5e1", -15}};
    for (const auto& [text, expected] : cases) {
        EXPECT_DOUBLE_EQ(operations::toNumber(text), expected) << text << " in " << locale.name();
    }
}

TEST(Operations, ToTextWritesAPointUnderALocaleWithADecimalComma) {
    const CommaLocale locale;
    ASSERT_FALSE(locale.name().empty());
    EXPECT_EQ(operations::toText(0.5), "0.5") << locale.name();
}
