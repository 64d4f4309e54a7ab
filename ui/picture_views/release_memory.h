#pragma once
// Handing the memory that the C library keeps after a big free back to the system
// (release_memory_linux.cpp, release_memory_windows.cpp).

namespace ui {

void releaseFreedMemory();

} // namespace ui
