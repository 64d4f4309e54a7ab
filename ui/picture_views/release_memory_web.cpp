// A page's memory only grows: WebAssembly gives none of it back, so there is nothing to trim.
#include "ui/picture_views/release_memory.h"

namespace ui {

void releaseFreedMemory() {}

} // namespace ui
