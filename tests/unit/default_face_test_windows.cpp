// The default GUI face on Windows is SimSun wherever SimSun is installed: on a Chinese Windows
// (code page 936, as the tests' Wine prefix is set up), where the system's GUI face is SimSun too,
// and on any other, whose GUI face is another.

#include "ui/controls/fonts.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

constexpr const wchar_t* fontSubstitutes =
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes";
constexpr const wchar_t* logicalGuiFace = L"MS Shell Dlg";

std::wstring substituteOfTheGuiFace() {
    wchar_t value[LF_FACESIZE * 2] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, fontSubstitutes, logicalGuiFace, RRF_RT_REG_SZ, nullptr,
                     value, &size) != ERROR_SUCCESS) {
        return {};
    }
    return value;
}

// An empty face takes the substitute away.
bool setSubstituteOfTheGuiFace(const std::wstring& face) {
    if (face.empty()) {
        return RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, fontSubstitutes, logicalGuiFace) ==
               ERROR_SUCCESS;
    }
    return RegSetKeyValueW(HKEY_LOCAL_MACHINE, fontSubstitutes, logicalGuiFace, REG_SZ,
                           face.c_str(), static_cast<DWORD>((face.size() + 1) * sizeof(wchar_t))) ==
           ERROR_SUCCESS;
}

TEST(DefaultFaceOnWindows, IsSimSunOnAChineseWindows) {
    ASSERT_EQ(GetACP(), 936u) << "the test prefix should be a Chinese Windows";
    EXPECT_EQ(ui::defaultGuiFace().toStdString(), "SimSun");
}

// The system's GUI face as on an English Windows: the logical face stands for Microsoft Sans
// Serif there. SimSun is installed all the same.
TEST(DefaultFaceOnWindows, IsSimSunWhereTheSystemsGuiFaceIsAnother) {
    const std::wstring chinese = substituteOfTheGuiFace(); // put back at the end
    ASSERT_TRUE(setSubstituteOfTheGuiFace(L"Microsoft Sans Serif"));
    ASSERT_EQ(substituteOfTheGuiFace(), L"Microsoft Sans Serif");
    const std::string face = ui::defaultGuiFace().toStdString();
    setSubstituteOfTheGuiFace(chinese);
    EXPECT_EQ(face, "SimSun");
}

} // namespace
