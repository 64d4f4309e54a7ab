#pragma once
// The event loop (event_loop_<platform>.cpp). On a desktop the loop blocks until it is ended and
// then returns; a page's loop is the browser's, which nobody can block in, so there the loop
// never returns and the program ends where the loop is ended.

#include <functional>

namespace app {

// Runs the loop; returns the code that endEventLoop gave it, where the loop can return.
int runEventLoop();

// Ends the loop with `exitCode`, from inside the loop. Where runEventLoop returns, the caller
// goes on after it; where it cannot, `finish` runs here and the program ends with `exitCode`.
void endEventLoop(int exitCode, const std::function<void()>& finish);

} // namespace app
