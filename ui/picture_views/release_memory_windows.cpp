// The C runtime's heap keeps freed blocks committed until asked to release them.
#include "ui/picture_views/release_memory.h"

#include <malloc.h>

namespace ui {

void releaseFreedMemory() {
    _heapmin();
}

} // namespace ui
