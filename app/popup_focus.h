#pragma once
// Where the keys go once a pop-up (the size list, a context menu) has closed
// (popup_focus_<platform>.cpp).

namespace app {

// Makes sure that the window a pop-up belonged to has the keys again once the pop-up has closed.
// Called once, after the application object exists.
void keepFocusAfterPopups();

} // namespace app
