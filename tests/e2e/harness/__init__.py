"""Runs the real program on a private X server, drives it through real input and reads the screen.

The one support package of every test that starts an X server (tests/e2e, tests/desktop,
tests/windows and bench/startup_bench.py), one module a job:
- processes: the environment every started program sees, the processes started (each stopped
  with its process group, whatever ends the test), polling with a bound, the skip-or-fail policy
  for missing tools.
- xsession and xclient: Xvfb on a free display with openbox, a session bus and the AT-SPI registry
  as asked; the test's own X connection for fast input, screen reads and pings.
- form: the places of the form's controls and the names of its windows.
- program: the program under test, started in a session by the chosen launcher.
- launchers: how the program is started (natively, the Windows build under Wine, or the web
  build's page in headless Chromium), one class a launcher, and what legitimately differs between
  them; wine: the Wine prefix of a session; web: the page's session, with an X session's
  interface (the browser's viewport for the screen, its input events for XTEST).
- reading: the screen read back: pixels, text with tesseract (or by its glyphs' shapes, where
  tesseract misreads anti-aliased text), the pointer's image.
- accessible: the program's state read through its accessibility tree (AT-SPI), in a session
  with accessibility=True: the grid's texts, the cover, the control with the focus.
- wayland: Weston, on its headless or its X11 backend, for the tests on Wayland.
- actions: what a user does (enter, choose a size, answer the question), each waiting for its
  result.
- testcase: the test base class and the scripts' main().

Input goes through XTEST (xdotool without --window, or XClient) to screen points, so it takes the
road of a user's mouse and keyboard. Every wait polls with a generous bound (wait_for). A tool a
test needs that is missing is a skip that says why, and under CI (CI=true) a failure.
"""
