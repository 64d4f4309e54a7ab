"""Processes and their environment: everything a test starts sees the same clean environment, is
stopped with its whole process group however the test ends, and is waited for by polling."""

import atexit
import ctypes
import os
import shutil
import signal
import subprocess
import time
import unittest

# Bounds for the slow, shared machine.
START_TIMEOUT = 30.0
EXIT_TIMEOUT = 15.0
SCREEN_TIMEOUT = 10.0

# A session bus address nobody listens on: programs get it unless their session runs a bus.
NO_SESSION_BUS = "unix:path=/nonexistent/fokarium-no-bus"
SANITIZER_VARIABLES = ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS")

_live_children = []
_live_sessions = []  # anything with close(), closed before the children at exit


def wait_for(condition, timeout, what, interval=0.05):
    """Polls condition() until it gives a true value, which is returned; raises after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError(f"gave up after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


def under_ci():
    return os.environ.get("CI") == "true"


class MissingTool(Exception):
    """A tool the test needs is missing under CI, where it must be installed."""


def missing(what):
    """Ends the test (or class) for lack of a tool: a skip saying why, under CI a failure."""
    if under_ci():
        raise MissingTool(f"missing under CI=true: {what} (tools/install-deps.sh test installs it)")
    raise unittest.SkipTest(what)


def needs_commands(*names):
    for name in names:
        if not shutil.which(name):
            missing(f"{name} is not installed (no such command)")


def clean_environment(home, display=None, bus_address=NO_SESSION_BUS, scale=1, extra=None):
    """The environment of everything a test starts: nothing of the caller's desktop leaks in."""
    env = {
        "PATH": "/usr/bin:/bin",
        "HOME": home,
        # A UTF-8 locale as in any desktop session: Xlib encodes WM_NAME by the locale.
        "LANG": "C.UTF-8",
        "DBUS_SESSION_BUS_ADDRESS": bus_address,
    }
    if display:
        env["DISPLAY"] = display
    if scale != 1:
        env["QT_SCALE_FACTOR"] = str(scale)
    # The sanitizer settings (leak suppressions among them) reach every program under test.
    env.update({name: os.environ[name] for name in SANITIZER_VARIABLES if name in os.environ})
    env.update(extra or {})
    return env


def resident_kb(pid):
    """The process's resident memory now, in kB, as the kernel counts it."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for process {pid}")


_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _end_with_parent():
    # A last resort for a harness killed outright (a test run's timeout): the child gets SIGTERM
    # when the harness dies, as its own process group is out of reach of the killer.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


class Child:
    """A started process, leader of its own process group so that stopping it stops all it began."""

    def __init__(self, args, env, **popen_options):
        self.args = [str(arg) for arg in args]
        self.process = subprocess.Popen(self.args, env=env, start_new_session=True,
                                        preexec_fn=_end_with_parent, **popen_options)
        _live_children.append(self)

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        """The exit status (0..255, or -signal); TimeoutError while it still runs."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"{self.args[0]} still runs after {timeout:.1f} s") from None

    def stop(self):
        if self in _live_children:
            _live_children.remove(self)
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(self.process.pid, sig)
            except ProcessLookupError:
                pass  # the whole group has ended already
            try:
                self.process.wait(5.0)
                return
            except subprocess.TimeoutExpired:
                continue


class Session:
    """What a test opens and must close however it ends (an X session, a browser and its page):
    usable in a with block, and closed when the interpreter exits if nothing has closed it."""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def close_at_exit(session):
    """Closes the session (anything with close()) when the interpreter exits, if nothing has."""
    _live_sessions.append(session)


def closed(session):
    """The session has closed itself: nothing is left to do at exit."""
    if session in _live_sessions:
        _live_sessions.remove(session)


@atexit.register
def _stop_leftovers():
    for session in list(_live_sessions):
        session.close()
    for child in reversed(list(_live_children)):
        child.stop()


def _exit_on_terminate(signum, frame):
    # unittest records any other exception as a test's error and goes on; this one ends the run,
    # and the atexit hook stops what is left.
    raise KeyboardInterrupt(f"signal {signum}")


signal.signal(signal.SIGTERM, _exit_on_terminate)
