// The default GUI face on Windows.
#include "ui/controls/fonts.h"

#include <QFontDatabase>
#include <windows.h>

namespace ui {
namespace {

// The face that the system puts in place of a logical one ("MS Shell Dlg" is SimSun on a Chinese
// Windows), as its font mapper does; the face itself where it has no substitute.
QString substituteOf(const QString& face) {
    wchar_t substitute[LF_FACESIZE * 2] = {};
    DWORD size = sizeof substitute;
    if (RegGetValueW(HKEY_LOCAL_MACHINE,
                     L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
                     reinterpret_cast<LPCWSTR>(face.utf16()), RRF_RT_REG_SZ, nullptr, substitute,
                     &size) != ERROR_SUCCESS) {
        return face;
    }
    // A substitute may name a character set after a comma: "SimSun,134".
    return QString::fromWCharArray(substitute).section(QLatin1Char(','), 0, 0);
}

// The face of the system's default GUI font (the stock DEFAULT_GUI_FONT).
QString systemGuiFace() {
    LOGFONTW description{};
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description) == 0) {
        return {};
    }
    return substituteOf(QString::fromWCharArray(description.lfFaceName));
}

} // namespace

// SimSun wherever it is installed, which Windows 10 and 11 do in every display language: it shows
// every text of the form, with the glyph forms and the line height the form is laid out for. The
// system's own GUI face is SimSun only on a Chinese Windows; elsewhere (Microsoft Sans Serif, MS UI
// Gothic) it misses glyphs or draws other forms at another height. That face where SimSun is
// missing.
QString defaultGuiFace() {
    const QString simSun = QStringLiteral("SimSun");
    return QFontDatabase::hasFamily(simSun) ? simSun : systemGuiFace();
}

} // namespace ui
