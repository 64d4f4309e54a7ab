#pragma once
// The GUI thread waits: nothing else of the program runs meanwhile but the enter picture, whose
// new frames are painted as they come.

namespace operations {

void pause(int milliseconds);

} // namespace operations
