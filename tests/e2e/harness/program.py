"""The program under test, started by the chosen launcher in an X session."""

import os
import subprocess
import tempfile
import time

from .form import GROUP_BOX_ORIGIN, WINDOW_NAME
from .launchers import current_launcher
from .processes import (EXIT_TIMEOUT, SCREEN_TIMEOUT, START_TIMEOUT, Child, resident_kb,
                        wait_for)


class Program:
    """The program under test, started with the clean environment in an XSession."""

    def __init__(self, session, binary, extra_env=None, **options):
        self.session = session
        self.scale = session.scale
        self.runtime_dir = tempfile.mkdtemp(prefix="runtime-", dir=session.home)
        os.chmod(self.runtime_dir, 0o700)
        env = session.environment(dict(extra_env or {}, XDG_RUNTIME_DIR=self.runtime_dir))
        self.stderr_path = os.path.join(self.runtime_dir, "stderr.txt")
        command, env = current_launcher().command(session, binary, env)
        with open(self.stderr_path, "wb") as stderr:
            self.started = time.monotonic()
            self.child = Child(command, env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=stderr, **options)
        session.adopt(self.child)
        self.window = None
        self.client = None

    @property
    def pid(self):
        return self.child.pid

    def wait_window(self):
        """Waits until the main window is mapped, framed and settled; fills window and client."""
        self.window = self.session.wait_window(WINDOW_NAME)
        self.session.frame_extents(self.window)
        self.client = wait_for(self._settled_client, START_TIMEOUT,
                               "the window to settle in its frame")
        return self.window

    def _settled_client(self):
        # The program fits itself to the frame once it learns the frame's size, and the window
        # manager then moves it: the place holds once, with the place unchanged meanwhile, the
        # program has run its event loop (two pings answered) and the window manager has handled
        # what it was asked before (its own answer).
        before = self.session.client_rect(self.window)
        for _ in range(2):
            if not self.answers():
                return None
        if not self.session.client.window_manager_answers(SCREEN_TIMEOUT):
            return None
        return before if self.session.client_rect(self.window) == before else None

    def answers(self, timeout=SCREEN_TIMEOUT):
        """Whether the program's event loop answers a ping of its window within timeout."""
        return self.session.client.answers(self.window, timeout)

    def memory_kb(self):
        """The program's resident memory, in kB."""
        return resident_kb(self.pid)

    def running(self):
        return self.child.running()

    def stop(self):
        self.child.stop()

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        return self.child.wait_exit(timeout)

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as stream:
            return stream.read()

    def rect_on_screen(self, rect):
        """A rectangle of 分组框1 (which is also the cover's) in screen coordinates, in device
        pixels."""
        return rect.moved(*GROUP_BOX_ORIGIN).scaled(self.scale).moved(self.client.left,
                                                                      self.client.top)

    def click_on(self, rect):
        """A real click in the middle of a control of 分组框1 or of the cover."""
        self.session.click(*self.rect_on_screen(rect).centre)

    def capture(self, rect, screen=None):
        """A rectangle of 分组框1 out of a screenshot (a new one unless given)."""
        screen = screen if screen is not None else self.session.screenshot()
        return screen.crop(self.rect_on_screen(rect).box)


def cover_point(program, point):
    """A point of the cover (or of 分组框1) in screen coordinates."""
    x, y = point
    return (program.client.left + GROUP_BOX_ORIGIN[0] + x,
            program.client.top + GROUP_BOX_ORIGIN[1] + y)
