// Qt's precise timers are multimedia timers on Windows, served by a thread of the system's. Wine
// ends that thread as soon as the last such timer is killed, and when that falls just before the
// process ends (a test's window closed, then the test program returns), Wine itself can crash on
// the way out: every test passed, yet the process dies of SIGSEGV (wine-8.0, on a busy machine).
// One timer that outlives the tests keeps the thread waiting until the process ends it with the
// others.
#include <windows.h>

#include <mmsystem.h>

namespace {

void CALLBACK nothingToDo(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

constexpr UINT oneMinute = 60000;
const MMRESULT keeper =
    timeSetEvent(oneMinute, oneMinute, nothingToDo, 0, TIME_PERIODIC | TIME_CALLBACK_FUNCTION);

} // namespace
