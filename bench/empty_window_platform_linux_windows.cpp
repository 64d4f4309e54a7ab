// On a desktop the system's faces are there and the event loop runs until the window closes, for
// the empty window as for the program: nothing to prepare.
#include "empty_window_platform.h"

void prepareEmptyWindowPlatform() {}
