// glibc keeps freed memory in its heaps, a thread's own among them, until asked to trim them.
#include "ui/picture_views/release_memory.h"

#include <malloc.h>

namespace ui {

void releaseFreedMemory() {
    malloc_trim(0);
}

} // namespace ui
