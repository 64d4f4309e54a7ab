// The default GUI face on Linux.
#include "ui/controls/fonts.h"

namespace ui {

// AR PL UMing CN (fonts-arphic-uming) shows every GBK text of the form, and its line height at a
// character height of 160 px (169 px) keeps the 3 x 3 cells from growing, as the system face of a
// Chinese Windows does; the faces that fontconfig would pick for Chinese are taller.
QString defaultGuiFace() {
    return QStringLiteral("AR PL UMing CN");
}

} // namespace ui
