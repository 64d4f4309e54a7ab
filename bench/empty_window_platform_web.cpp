// In a page, what the program has there too:
// - a face: a page has none, and Qt draws the window's caption in its title bar; the program's
//   face (the resource :/face/face.ttf), registered as the program registers it
//   (ui/controls/default_face_web.cpp);
// - a live runtime: main() hands the page's thread back to the browser inside exec(), and the
//   runtime ends there unless something is pending; the program always has a timer of Qt's
//   pending (its countdown, its animation), the empty window has none and would end at once.
#include "empty_window_platform.h"

#include <QFontDatabase>
#include <QString>
#include <emscripten.h>

void prepareEmptyWindowPlatform() {
    QFontDatabase::addApplicationFont(QStringLiteral(":/face/face.ttf"));
    EM_ASM(runtimeKeepalivePush());
}
