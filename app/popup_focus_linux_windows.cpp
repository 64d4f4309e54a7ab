// On a desktop a pop-up never takes the window system's focus from its window (it grabs the
// keyboard meanwhile), so its window has the keys once it has closed: nothing to do.
#include "app/popup_focus.h"

namespace app {

void keepFocusAfterPopups() {}

} // namespace app
