// The default GUI face on the web: a page has no system faces, so the program brings its own, a
// subset of AR PL UMing CN holding every character it shows (made at build time), built in.
#include "ui/controls/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui {

QString defaultGuiFace() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/face/face.ttf"));
        return QFontDatabase::applicationFontFamilies(id).value(0,
                                                                QStringLiteral("AR PL UMing CN"));
    }();
    return family;
}

} // namespace ui
