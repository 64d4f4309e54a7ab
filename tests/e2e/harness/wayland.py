"""Weston, the reference Wayland compositor, for the tests of the program on Wayland: its headless
backend (no seat: nothing can be typed there) or its X11 backend, a window in an X session whose
X server then carries the keys to it."""

import os
import subprocess

from .form import COVER
from .processes import START_TIMEOUT, Child, missing, needs_commands, wait_for

# At the start the white cover fills the window's client area, less what the window's
# decoration takes where the platform puts it inside the window.
COVER_PIXELS = COVER.width * COVER.height * 8 // 10


def white_pixels(image):
    return sum(count for count, colour in image.getcolors(maxcolors=1 << 24)
               if min(colour) >= 250)


def full_leak_stacks(env):
    """The environment with full stacks for the leak check, when it runs: the one leak it passes
    over on Wayland (Mesa's, see tests/lsan.supp) is made in a driver that is unloaded before the
    check, and only a full stack shows the library that called it."""
    env = dict(env)
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
    return env


class Compositor:
    """Weston on a socket of its own (named socket) in a private runtime folder, with the clean
    environment of the harness (and the X display it runs in, for the X11 backend).
    client_env is what a client of it gets: the runtime folder, WAYLAND_DISPLAY naming the
    socket and QT_QPA_PLATFORM=wayland."""

    def __init__(self, backend, env, folder, socket="wayland-fokarium"):
        needs_commands("weston", "weston-screenshooter")
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        self.socket = os.path.join(runtime, socket)
        self.env = dict(env, XDG_RUNTIME_DIR=runtime)
        self.log_path = os.path.join(folder, f"weston-{backend}.log")
        with open(self.log_path, "wb") as log:
            self.child = Child(
                ["weston", f"--backend={backend}-backend.so", "--use-pixman", "--no-config",
                 "--debug", f"--socket={socket}", "--width=1024", "--height=768"],
                self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        try:
            wait_for(lambda: os.path.exists(self.socket) or not self.child.running(),
                     START_TIMEOUT, f"weston's {backend} backend")
        except TimeoutError:
            pass
        if not os.path.exists(self.socket) or not self.child.running():
            self.child.stop()
            with open(self.log_path, errors="replace") as log:
                tail = log.read().strip().splitlines()[-5:]
            missing(f"a working weston {backend} backend; its log ends: {tail}")
        self.client_env = dict(self.env, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland")

    def screenshot(self, folder):
        """The compositor's output, through weston's own screenshooter (allowed by --debug)."""
        from PIL import Image
        before = set(os.listdir(folder))
        subprocess.run(["weston-screenshooter"], env=self.client_env, cwd=folder, check=True,
                       timeout=START_TIMEOUT, capture_output=True)
        (name,) = set(os.listdir(folder)) - before
        with Image.open(os.path.join(folder, name)) as image:
            return image.convert("RGB")

    def close(self):
        self.child.stop()
