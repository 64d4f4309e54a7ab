"""The web build's session: the page served on 127.0.0.1 and shown in headless Chromium, with the
same interface as an X session (xsession.XSession), so that the scripts run against the page
unchanged (launchers.WebLauncher).

The browser's viewport is the screen (1280 x 1024 unless the test asks otherwise; a scale factor
is the page's device pixel ratio); screen coordinates are device pixels, as on X. Input goes
through the Chrome DevTools Protocol's Input domain, the road of a user's mouse and keyboard into
the page; the screen is read back with Page.captureScreenshot. The program's windows are those it
draws into its canvas, listed by the page (window.fokariumWindows); its end is the page's end
screen with its exit code (the root element's data-exit-code).
"""

import base64
import collections
import io
import os
import re
import shutil
import tempfile
import time
import urllib.request

from PIL import Image

from .browser import Browser, SiteServer
from .form import SCREEN_HEIGHT, SCREEN_WIDTH, WINDOW_NAME, Rect
from .processes import (EXIT_TIMEOUT, SCREEN_TIMEOUT, START_TIMEOUT, Session, close_at_exit,
                        closed, wait_for)
from .program import Program

MAIN_WINDOW = "main"  # the id of the program's main window: the page's #window

# A window the program shows in its canvas: its title, its place in the page in CSS pixels, and
# whether it is the active one, which the canvas's keys go to.
ProgramWindow = collections.namedtuple("ProgramWindow", "title place active")

# A pointer's image of its own, with the fields of XFixes' cursor image.
CursorImage = collections.namedtuple("CursorImage", "width height xhot yhot cursor_image")

# X keysym names, as the scripts name keys, to the DOM's key, code and virtual key code.
NAMED_KEYS = {
    "Escape": ("Escape", "Escape", 27), "Return": ("Enter", "Enter", 13),
    "Tab": ("Tab", "Tab", 9), "space": (" ", "Space", 32),
    "BackSpace": ("Backspace", "Backspace", 8), "Delete": ("Delete", "Delete", 46),
    "Left": ("ArrowLeft", "ArrowLeft", 37), "Up": ("ArrowUp", "ArrowUp", 38),
    "Right": ("ArrowRight", "ArrowRight", 39), "Down": ("ArrowDown", "ArrowDown", 40),
    "Home": ("Home", "Home", 36), "End": ("End", "End", 35),
    "Prior": ("PageUp", "PageUp", 33), "Next": ("PageDown", "PageDown", 34),
}


# Modifiers as xdotool names them: key, code, virtual key code and the protocol's modifier bit.
MODIFIERS = {"alt": ("Alt", "AltLeft", 18, 1), "ctrl": ("Control", "ControlLeft", 17, 2),
             "shift": ("Shift", "ShiftLeft", 16, 8)}


def dom_key(name):
    """(key, code, virtual key code, text) of an X keysym name."""
    if name in MODIFIERS:
        return (*MODIFIERS[name][:3], "")
    if len(name) == 2 and name[0] == "F" and name[1].isdigit() or name in ("F10", "F11", "F12"):
        return name, name, 111 + int(name[1:]), ""
    if name in NAMED_KEYS:
        key, code, virtual = NAMED_KEYS[name]
        return key, code, virtual, {"Enter": "\r", " ": " "}.get(key, "")
    if len(name) == 1 and name.isdigit():
        return name, f"Digit{name}", ord(name), name
    if len(name) == 1 and name.isalpha():
        return name, f"Key{name.upper()}", ord(name.upper()), name
    raise ValueError(f"no key for {name!r}")


class WebClient:
    """The test's own line into the page, as XClient is into the X server: input events, reads
    of the screen, and whether the program's event loop has caught up."""

    BUTTONS = {1: "left", 2: "middle", 3: "right"}
    BUTTON_BITS = {"left": 1, "right": 2, "middle": 4}
    # X's wheel buttons, up (away from the user) and down, as one notch of a page's wheel event in
    # CSS pixels; the release of such a button is no event of its own.
    WHEEL_DELTAS = {4: -120, 5: 120}

    def __init__(self, session):
        self.session = session
        self.driver = session.driver
        self.x, self.y = 0, 0  # CSS pixels
        self.pressed = set()
        # With fingers, the first button is a finger on the screen: a press puts it down, a move
        # while it is down slides it, a release lifts it. A finger that is up does not hover, so
        # a move then only says where the next press lands.
        self.fingers = False

    def close(self):
        pass

    def _mouse(self, kind, button="none", clicks=0):
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": self.x, "y": self.y, "button": button, "clickCount": clicks,
            "buttons": sum(self.BUTTON_BITS[b] for b in self.pressed)})

    def _to_css(self, x, y):
        scale = self.session.scale
        return x / scale, y / scale

    def _touch(self, kind):
        points = [] if kind == "touchEnd" else [{"x": self.x, "y": self.y}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": kind, "touchPoints": points})

    def move(self, x, y):
        self.x, self.y = self._to_css(x, y)
        if not self.fingers:
            self._mouse("mouseMoved")
        elif "left" in self.pressed:
            self._touch("touchMove")

    def buttons(self, *steps):
        """Steps of ("press"|"release", button) or ("move", x, y), as XClient.buttons."""
        for step in steps:
            if step[0] == "move":
                self.move(step[1], step[2])
                continue
            if step[1] in self.WHEEL_DELTAS:
                if step[0] == "press":
                    self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                        "type": "mouseWheel", "x": self.x, "y": self.y, "deltaX": 0,
                        "deltaY": self.WHEEL_DELTAS[step[1]]})
                continue
            button = self.BUTTONS[step[1]]
            if self.fingers and button == "left":
                if step[0] == "press":
                    self.pressed.add(button)
                    self._touch("touchStart")
                else:
                    self.pressed.discard(button)
                    self._touch("touchEnd")
                continue
            if step[0] == "press":
                self.pressed.add(button)
                self._mouse("mousePressed", button, 1)
            else:
                self.pressed.discard(button)
                self._mouse("mouseReleased", button, 1)

    def _key_event(self, kind, name, modifiers=0):
        key, code, virtual, text = dom_key(name)
        event = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": virtual,
                 "nativeVirtualKeyCode": virtual, "modifiers": modifiers}
        if kind == "keyDown":
            if text and not modifiers & ~MODIFIERS["shift"][3]:
                event.update(text=text, unmodifiedText=text)
            else:
                event["type"] = "rawKeyDown"
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", event)

    def key(self, *names):
        """Presses and releases each key, named as xdotool names them ("a", "Tab", "ctrl+x")."""
        for name in names:
            *held, last = name.split("+") if len(name) > 1 else [name]
            modifiers = 0
            for modifier in held:
                modifiers |= MODIFIERS[modifier.lower()][3]
                self._key_event("keyDown", modifier.lower(), modifiers)
            self._key_event("keyDown", last, modifiers)
            self._key_event("keyUp", last, modifiers)
            for modifier in reversed(held):
                modifiers &= ~MODIFIERS[modifier.lower()][3]
                self._key_event("keyUp", modifier.lower(), modifiers)

    def double_click(self, x, y, interval):
        self.move(x, y)
        for clicks in (1, 2):
            self.pressed.add("left")
            self._mouse("mousePressed", "left", clicks)
            self.pressed.discard("left")
            self._mouse("mouseReleased", "left", clicks)
            if clicks == 1:
                time.sleep(interval)

    def grab_image(self, rect):
        """A rectangle of the screen (device pixels) as an RGB image."""
        return self.session.screenshot(rect)

    def grab(self, rect):
        return self.grab_image(rect).tobytes()

    def answers(self, window=None, timeout=SCREEN_TIMEOUT):
        """Whether the page has drawn two frames since: the program runs on the page's one
        thread, so it has handled what was sent before and painted what that changed."""
        self.driver.set_script_timeout(timeout)
        try:
            return self.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "requestAnimationFrame(() => requestAnimationFrame(() => done(true)));")
        except Exception:  # the script's timeout: the page is busy
            return False

    def window_manager_answers(self, timeout):
        """At once: no window manager stands between the input and the page (on X, openbox takes
        a press first and passes it on), and the protocol's input command returns only once the
        page has taken the event."""
        return True

    def viewable(self, window):
        return window in self.session.find_windows()

    def focus(self):
        """Where the keys go, as X's input focus: while the canvas has the page's focus, the
        program's active window (a pop-up's keys are its window's, as on X, where the pop-up grabs
        the keyboard of the focused window); else the focused element of the page's own."""
        element = self.driver.execute_script(
            "return document.activeElement ? document.activeElement.id : null")
        if element != "program":
            return element
        for key, window in self.session.program_windows().items():
            if window.active:
                return MAIN_WINDOW if key.startswith("popup") else key
        return None

    def new_windows_named(self, name):
        """The program's shown windows titled name (the page lists them all at once)."""
        return [key for key, window in self.session.program_windows().items()
                if window.title == name]


class WebSession(Session):
    """Headless Chromium with a fresh profile, its viewport the screen, and the page's server
    once a program is started; closes both however the test ends."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT, window_manager=True,
                 accessibility=False, scale=1):
        self.width, self.height, self.scale = width, height, scale
        self.home = tempfile.mkdtemp(prefix="fokarium-web-")
        self.driver = None
        self.server = None
        self.site = None
        self.url = None
        self._client = None
        self._program = None
        close_at_exit(self)
        try:
            self._start_browser()
        except BaseException:
            self.close()
            raise

    def _start_browser(self):
        self.browser = Browser(self.width, self.height, scale=self.scale)
        self.driver = self.browser.driver

    def close(self):
        closed(self)
        if self.driver is not None:
            self.browser.close()
            self.driver = None
        self._stop_server()
        shutil.rmtree(self.home, ignore_errors=True)

    def serve(self, site):
        """The page's address, its folder served by a server of this session's own."""
        if self.site != site:
            self._stop_server()
            self.server = SiteServer(site)
            self.url = self.server.url
            self.site = site
        return self.url

    def _stop_server(self):
        if self.server is not None:
            self.server.close()
            self.server = None
            self.site = None

    @property
    def client(self):
        if self._client is None:
            self._client = WebClient(self)
        return self._client

    def start_program(self, binary, extra_env=None, **options):
        self._program = WebProgram(self, binary, extra_env)
        return self._program

    # The page's elements and the program's windows ------------------------------------------

    def element_rect(self, element_id):
        """The page element's rectangle on the screen, in device pixels, or None while hidden."""
        box = self.driver.execute_script(
            "const e = document.getElementById(arguments[0]);"
            "if (!e || e.offsetParent === null) return null;"
            "const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];",
            element_id)
        if box is None:
            return None
        return Rect(*(round(value * self.scale) for value in box))

    def element_text(self, element_id):
        return self.driver.execute_script(
            "return document.getElementById(arguments[0]).textContent;", element_id)

    def program_windows(self):
        """{id: ProgramWindow} of the windows the program shows."""
        listed = self.driver.execute_script(
            "const root = document.documentElement.dataset;"
            "if (root.programStarted !== 'true' || root.exitCode !== undefined"
            "    || typeof window.fokariumWindows !== 'function') return [];"
            "return window.fokariumWindows();")
        windows = {}
        for number, window in enumerate(listed):
            place = Rect(window["x"], window["y"], window["width"], window["height"])
            if window["popup"]:
                key = f"popup {number}"
            elif WINDOW_NAME in window["title"] and not windows.get(MAIN_WINDOW):
                key = MAIN_WINDOW
            else:
                key = f"window {window['title']}"
            windows[key] = ProgramWindow(window["title"], place, window["active"])
        return windows

    def find_windows(self, name=None, classname=None):
        """Ids of the program's shown windows whose title contains name (every one of them for a
        class name: they are all the program's)."""
        return [key for key, window in self.program_windows().items()
                if name is None or name in window.title]

    def wait_window(self, name, timeout=START_TIMEOUT):
        return wait_for(lambda: self.find_windows(name), timeout, f"a window named {name!r}")[0]

    def client_rect(self, window):
        """A window's client area in screen coordinates (the main window's is the canvas; Qt
        places the others in the page's coordinates)."""
        if window == MAIN_WINDOW:
            return self.element_rect("program")
        return self.program_windows()[window].place.scaled(self.scale)

    def frame_rect(self, window):
        """The outer rectangle of the main window: the page's #window, title bar included."""
        return self.element_rect("window")

    def close_button_point(self, window):
        return self.element_rect("close").centre

    def page_icon(self, size):
        """(width, height, ARGB pixels) of the page's icon of the size, as the browser fetches
        it; None while the page names none."""
        address = self.driver.execute_script(
            "const link = document.querySelector(`link[rel=icon][sizes='${arguments[0]}x"
            "${arguments[0]}']`); return link ? link.href : null;", size)
        if address is None:
            return None
        with urllib.request.urlopen(address, timeout=SCREEN_TIMEOUT) as answer:
            image = Image.open(io.BytesIO(answer.read())).convert("RGBA")
        return image.width, image.height, [a << 24 | r << 16 | g << 8 | b
                                           for r, g, b, a in image.getdata()]

    def pointer_shape(self):
        """The pointer over the program: the CSS cursor of its canvas, a keyword such as "text",
        or for an image of its own (url(...) x y) that image with its hot spot, as XFixes gives a
        cursor's."""
        cursor = self.driver.execute_script(
            "const c = document.getElementById('program');"
            "return c ? getComputedStyle(c).cursor : null;")
        found = re.match(r'url\("?([^")]*)"?\)\s*(\d+)\s+(\d+)', cursor or "")
        if not found:
            return cursor
        # The browser shows the image only if the page may load it (its content security policy):
        # a blocked image is no pointer.
        if not self.driver.execute_async_script(
                "const done = arguments[arguments.length - 1], image = new Image();"
                "image.onload = () => done(true); image.onerror = () => done(false);"
                "image.src = arguments[0];", found[1]):
            return f"{cursor} (its image blocked)"
        with urllib.request.urlopen(found[1], timeout=SCREEN_TIMEOUT) as answer:
            image = Image.open(io.BytesIO(answer.read())).convert("RGBA")
        return CursorImage(image.width, image.height, int(found[2]), int(found[3]),
                           [a << 24 | r << 16 | g << 8 | b for r, g, b, a in image.getdata()])

    # Input ------------------------------------------------------------------------------------

    def move(self, x, y):
        self.client.move(x, y)

    def click(self, x, y):
        self.client.buttons(("move", x, y), ("press", 1), ("release", 1))

    def key(self, *names):
        self.client.key(*names)

    def double_click(self, x, y, interval=0.08):
        self.client.double_click(x, y, interval)

    # Screen -----------------------------------------------------------------------------------

    def screenshot(self, rect=None):
        """The screen, or a rectangle of it, as an RGB image in device pixels."""
        whole = Rect(0, 0, self.width * self.scale, self.height * self.scale)
        area = rect or whole
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "clip": {"x": area.left / self.scale, "y": area.top / self.scale,
                                      "width": area.width / self.scale,
                                      "height": area.height / self.scale, "scale": 1}})
        image = Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")
        if image.size != (area.width, area.height):
            image = image.resize((area.width, area.height), Image.NEAREST)
        return image


class WebProgram(Program):
    """The program as the page runs it: started by loading the page, ended with it."""

    def __init__(self, session, binary, extra_env=None):
        self.session = session
        self.scale = session.scale
        self.window = None
        self.client = None
        site = os.path.dirname(binary) if os.path.isfile(binary) else binary
        url = session.serve(site)
        self.started = time.monotonic()
        session.driver.get(url)

    @property
    def pid(self):
        return None

    def wait_window(self):
        self.window = self.session.wait_window(WINDOW_NAME)
        self.client = wait_for(lambda: self.answers() and self.session.element_rect("program"),
                               START_TIMEOUT, "the program's canvas")
        return self.window

    def answers(self, timeout=SCREEN_TIMEOUT):
        return self.session.client.answers(self.window, timeout)

    def memory_kb(self):
        """The program's heap in use, in kB: a page shows no process's resident memory, and
        the WebAssembly memory only grows, a fifth at a time (launchers.WebLauncher)."""
        return self.session.driver.execute_script("return window.fokariumHeapInUse();") // 1024

    def exit_code(self):
        code = self.session.driver.execute_script(
            "return document.documentElement.dataset.exitCode")
        return int(code) if code is not None else None

    def running(self):
        return self.exit_code() is None

    def stop(self):
        if self.session.driver is not None:
            self.session.driver.get("about:blank")

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        """The exit code the page shows on its end screen; TimeoutError while it still runs."""
        try:
            return wait_for(lambda: self.exit_code() is not None
                            and self.session.element_rect("ended") is not None,
                            timeout, "the page's end screen") and self.exit_code()
        except TimeoutError:
            raise TimeoutError(f"the program still runs after {timeout:.1f} s") from None

    def stderr(self):
        """What the page wrote to its console."""
        try:
            return "\n".join(entry["message"] for entry in self.session.driver.get_log("browser"))
        except Exception:
            return ""
