/*
 * FcInit runs on its own thread from construction; wait and the destructor join it.
 */
#include "app/font_preload.h"

#include <fontconfig/fontconfig.h>

namespace app {

FontPreload::FontPreload() : reader_([] { FcInit(); }) {}

FontPreload::~FontPreload() {
    wait();
}

void FontPreload::wait() {
    if (reader_.joinable()) {
        reader_.join();
    }
}

} // namespace app
