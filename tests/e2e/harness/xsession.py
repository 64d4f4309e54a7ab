"""The X session of a test: Xvfb on a free display, openbox, a session bus and the AT-SPI
registry as asked, the X tools run in it, and the programs it starts."""

import io
import os
import select
import shutil
import subprocess
import tempfile

from PIL import Image

from .form import SCREEN_HEIGHT, SCREEN_WIDTH, Rect
from .launchers import current_launcher
from .processes import (NO_SESSION_BUS, START_TIMEOUT, Child, Session, clean_environment,
                        close_at_exit, closed, missing, needs_commands, wait_for)
from .program import Program
from .xclient import XClient


def display_in_use(number):
    return os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock")


def unused_display_number(first=500):
    """A display number with neither a socket nor a lock file at the moment."""
    number = first
    while display_in_use(number):
        number += 1
    return number


def accessibility_tool(name):
    """The path of an at-spi2-core helper; Debian's releases put them in different folders."""
    found = shutil.which(name)
    candidates = [found] if found else []
    candidates += [os.path.join(folder, name) for folder in
                   ("/usr/libexec", "/usr/lib/at-spi2-core", "/usr/libexec/at-spi2-core")]
    listing = subprocess.run(["dpkg", "-L", "at-spi2-core"], capture_output=True, text=True)
    candidates += [line for line in listing.stdout.splitlines()
                   if os.path.basename(line) == name]
    for path in candidates:
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    missing(f"{name} (package at-spi2-core)")


class XSession(Session):
    """Xvfb on a free display, with openbox, a session bus and the AT-SPI registry as asked; a
    context manager that always tears all of them down."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT, window_manager=True,
                 accessibility=False, scale=1):
        self.width, self.height, self.scale = width, height, scale
        self.display = None
        self.bus_address = NO_SESSION_BUS
        self.home = tempfile.mkdtemp(prefix="fokarium-x-")
        self._children = []
        self._client = None
        self._companions = {}  # what a launcher keeps for the session, closed with it
        close_at_exit(self)
        try:
            needs_commands("Xvfb", "xdotool", "xprop", "xwininfo", "import")
            self._start_server()
            if window_manager:
                self._start_window_manager()
            if accessibility:
                self._start_accessibility()
        except BaseException:
            self.close()
            raise

    def close(self):
        closed(self)
        if self._client:
            self._client.close()
            self._client = None
        for companion in self._companions.values():
            companion.close()
        self._companions.clear()
        for child in reversed(self._children):
            child.stop()
        self._children.clear()
        shutil.rmtree(self.home, ignore_errors=True)

    def companion(self, key, make):
        """The session's own helper of that kind (a Wine prefix), made by make(session) on first
        use and closed with the session."""
        if key not in self._companions:
            self._companions[key] = make(self)
        return self._companions[key]

    def log_path(self, name):
        return os.path.join(self.home, name)

    def start(self, command, extra_env=None, log=None, **options):
        """A helper process in this session's environment, stopped with the session."""
        with open(self.log_path(log or f"{os.path.basename(command[0])}.log"), "ab") as out:
            options.setdefault("stdout", out)
            options.setdefault("stderr", out)
            child = Child(command, self.environment(extra_env), stdin=subprocess.DEVNULL,
                          **options)
        self.adopt(child)
        return child

    def adopt(self, child):
        """Stops the child with the session, if it is still running then."""
        self._children.append(child)

    def _ready_line(self, command_for, what):
        """Starts a server that writes one line (a display number, an address) to the descriptor
        it is given once it is ready, and returns that line."""
        read_end, write_end = os.pipe()
        try:
            server = self.start(command_for(write_end), pass_fds=(write_end,))
        finally:
            os.close(write_end)
        with os.fdopen(read_end) as ready:
            if not select.select([ready.fileno()], [], [], START_TIMEOUT)[0]:
                raise RuntimeError(f"{what} did not start within {START_TIMEOUT:.0f} s")
            line = ready.readline().strip()
        if not line or not server.running():
            raise RuntimeError(f"{what} did not start; see the logs in {self.home}")
        return line

    def _start_server(self):
        number = self._ready_line(
            lambda fd: ["Xvfb", "-screen", "0", f"{self.width}x{self.height}x24", "-nolisten",
                        "tcp", "-noreset",  # no reset when the first client leaves
                        "-displayfd", str(fd)], "Xvfb")
        self.display = f":{number}"

    def _start_window_manager(self):
        needs_commands("openbox")
        manager = self.start(["openbox", "--sm-disable"])
        wait_for(lambda: not manager.running()
                 or "window id" in self.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                 START_TIMEOUT, "openbox to manage the screen", interval=0.1)
        if not manager.running():
            with open(self.log_path("openbox.log"), errors="replace") as log:
                raise RuntimeError(f"openbox ended at start: {log.read().strip()}")

    def _start_accessibility(self):
        """A session bus of this session's own, the accessibility bus and its registry on it."""
        needs_commands("dbus-daemon", "dbus-send")
        launcher = accessibility_tool("at-spi-bus-launcher")
        registry = accessibility_tool("at-spi2-registryd")
        self.bus_address = self._ready_line(
            lambda fd: ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                        f"--print-address={fd}"], "the session bus")
        # One after the other: a program that starts before the registry listens is never
        # listed, and a registry started before the launcher owns its name would have the
        # session bus start a second launcher.
        self.start([launcher, "--launch-immediately"])
        wait_for(lambda: self.bus_has_owner("org.a11y.Bus"), START_TIMEOUT,
                 "the accessibility bus")
        address = wait_for(self.accessibility_bus, START_TIMEOUT,
                           "the accessibility bus's address")
        self.start([registry])
        wait_for(lambda: self.bus_has_owner("org.a11y.atspi.Registry", f"--bus={address}"),
                 START_TIMEOUT, "the accessibility registry")

    def bus_has_owner(self, name, bus="--session"):
        out = self.tool("dbus-send", bus, "--print-reply", "--dest=org.freedesktop.DBus",
                        "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                        f"string:{name}")
        return "boolean true" in out

    def accessibility_bus(self):
        return self.tool("dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                         "/org/a11y/bus", "org.a11y.Bus.GetAddress").strip()

    def environment(self, extra=None):
        """What a desktop session gives a program: no Qt platform choice, no Wayland display."""
        return clean_environment(self.home, self.display, self.bus_address, self.scale, extra)

    @property
    def client(self):
        """This test's own X connection (XClient), opened on first use."""
        if self._client is None:
            self._client = XClient(self.display)
        return self._client

    # X tools ------------------------------------------------------------------------------------

    def tool(self, *args, check=False):
        result = subprocess.run([str(arg) for arg in args], env=self.environment(),
                                capture_output=True, timeout=60, check=check)
        return result.stdout.decode("utf-8", "replace")

    def find_windows(self, name=None, classname=None):
        """Ids of the mapped windows whose WM_NAME (or WM_CLASS name) contains the text."""
        query = ["--name", name] if name is not None else ["--classname", classname]
        return [int(word) for word in self.tool("xdotool", "search", "--onlyvisible",
                                                *query).split()]

    def wait_window(self, name, timeout=START_TIMEOUT):
        return wait_for(lambda: self.find_windows(name), timeout, f"a window named {name!r}")[0]

    def property(self, window, name):
        """The value part of `xprop -id window name`, or None while it is not set."""
        line = self.tool("xprop", "-id", window, name).strip()
        return line.split("=", 1)[1].strip() if "=" in line else None

    def client_rect(self, window):
        """The window's client area in screen coordinates."""
        info = {}
        for line in self.tool("xwininfo", "-id", window, check=True).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        return Rect(int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                    int(info["Width"]), int(info["Height"]))

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame, once the window manager has framed it."""
        value = wait_for(lambda: self.property(window, "_NET_FRAME_EXTENTS"), START_TIMEOUT,
                         "the window manager's frame")
        return tuple(int(part) for part in value.split(","))

    def frame_rect(self, window):
        """The outer rectangle of the window, frame and title bar included."""
        left, right, top, bottom = self.frame_extents(window)
        client = self.client_rect(window)
        return Rect(client.left - left, client.top - top, client.width + left + right,
                    client.height + top + bottom)

    def close_button_point(self, window):
        """The middle of openbox's close button: the right end of the title bar."""
        left, right, top, bottom = self.frame_extents(window)
        frame = self.frame_rect(window)
        # The default theme draws a 13 px button 3 px in from the right border.
        return (frame.left + frame.width - right - 3 - 13 // 2, frame.top + top // 2)

    # Input, through XTEST -----------------------------------------------------------------------

    def move(self, x, y):
        current_launcher().approach_pointer(self, x, y)
        self.tool("xdotool", "mousemove", x, y, check=True)

    def click(self, x, y):
        self.tool("xdotool", "mousemove", x, y, "click", 1, check=True)

    def key(self, *names):
        self.tool("xdotool", "key", *names, check=True)

    def double_click(self, x, y, interval=0.08):
        """Two clicks of the left button at (x, y), interval seconds apart."""
        self.tool("xdotool", "mousemove", x, y, "click", "--repeat", 2, "--delay",
                  round(interval * 1000), 1, check=True)

    # Screen -------------------------------------------------------------------------------------

    def screenshot(self, rect=None):
        """The screen, or a rectangle of it, as an RGB image."""
        data = subprocess.run(["import", "-window", "root", "png:-"], env=self.environment(),
                              capture_output=True, timeout=60, check=True).stdout
        image = Image.open(io.BytesIO(data)).convert("RGB")
        return image.crop(rect.box) if rect else image

    def start_program(self, binary, extra_env=None, **options):
        return Program(self, binary, extra_env, **options)
