"""The launcher switch: how the program under test is started, and what legitimately differs
between the builds it starts. One class a launcher, each with the same interface; a new launcher
is one more class and one more entry in LAUNCHERS.

Chosen once per run (testcase.main, from --launcher or $FOKARIUM_LAUNCHER); tests ask the
functions at the end of this module instead of spreading conditions of their own.
"""

from .form import (FORM_EXTENT, OUTER_HEIGHT, OUTER_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH,
                   WINDOW_NAME, Rect)
from .processes import SCREEN_TIMEOUT
from .wine import wine_environment, wine_prefix


class NativeLauncher:
    """The Linux program, run as it is."""

    name = "native"
    windows = False  # whether the program is the Windows build
    small_text_legible = True  # whether tesseract reads the program's 12 px text reliably
    grey_small_text = False  # whether 12 px text is drawn grey (anti-aliased) rather than black
    scale_factors = (2,)  # the scale factors that the scaled-screen tests try
    alt_f4_closes = True  # whether Alt+F4 reaches the program as its window's close
    window_manager = True  # whether a window manager frames the window (openbox)
    process = True  # whether the program is a process of this machine (its /proc tells of it)
    # How often a second the program's process wakes of the platform's own accord while the
    # program itself sleeps: never natively.
    foreign_wakeups = 0
    size_list_below = True  # whether the size selector's list opens below it (else above)
    pings_after_input = 2  # answered pings that show the program has handled the input sent
    cover_events = 40  # the monkey's events to each program while its cover is up
    # The window manager's actions that the window allows and refuses (_NET_WM_ALLOWED_ACTIONS).
    allowed_actions = ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE")
    refused_actions = ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                       "_NET_WM_ACTION_RESIZE")

    def captions(self, session, window):
        """{where: text} of each place that shows the window's caption: its X names."""
        return {name: session.property(window, name) for name in ("WM_NAME", "_NET_WM_NAME")}

    def window_actions(self, session, window):
        return session.property(window, "_NET_WM_ALLOWED_ACTIONS") or ""

    def window_icon(self, session, window):
        """(width, height, ARGB pixels) of the first icon of the window's _NET_WM_ICON, or None
        while it has none."""
        from Xlib import X
        connection = session.client.display
        icon = connection.create_resource_object("window", window).get_full_property(
            connection.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
        if icon is None:
            return None
        width, height, *pixels = icon.value
        return width, height, pixels[:width * height]

    def session(self, **options):
        """The session that a test class runs its programs in: an X server of its own."""
        from .xsession import XSession
        return XSession(**options)

    def command(self, session, binary, env):
        """The command line and environment that start binary in the session."""
        return [binary], env

    def approach_pointer(self, session, x, y):
        """What brings the pointer near (x, y) before the move there, as a user's mouse does."""

    def restack_question(self, session, question):
        """After a click on the window that the question disables: whatever the platform's
        stacking needs to show the question on top again, as Windows and Linux keep it."""

    def placed_as_expected(self, frame, client):
        """Whether the window stands where it should: its outer 582 x 640 centred on the screen."""
        return frame == Rect((SCREEN_WIDTH - OUTER_WIDTH) // 2,
                             (SCREEN_HEIGHT - OUTER_HEIGHT) // 2, OUTER_WIDTH, OUTER_HEIGHT)


class WineLauncher(NativeLauncher):
    """The Windows program (fokarium.exe) under Wine, in a Wine prefix of the session's own.

    Where it legitimately differs from the Linux build, and why:
    - The face is SimSun wherever it is installed, as on every Windows 10 and 11; the test prefix maps
      SimSun to AR PL UMing CN, the Linux build's face, so glyphs and line heights agree. Wine
      draws its 12 px strokes grey (anti-aliased, unhinted) where FreeType's hinted ones are
      black: small texts are told by their ink, not by dark pixels (reading.small_text), and not
      read back with tesseract (small_text_legible).
    - The frame is openbox's, as on Linux, but the program sizes its client area by the frame
      that Windows reports for its window (under Wine: the caption's height only), so the outer
      size is not 582 x 640 and the window is centred as Windows sees it: only the horizontal
      centre and the client area's size hold (placed_as_expected).
    - Wine drops the pointer motion that enters a window from outside: moves come in two steps
      (approach_pointer), as a real mouse's do.
    - Scaled screens: Windows scales by the screen's resolution, 120 or 144 pixels per inch on
      most laptops (scale factors 1.25 and 1.5), which the prefix is given (WinePrefix), where
      Linux takes QT_SCALE_FACTOR; the frame's size is the window manager's (see above).
    - Stacking is openbox's: a click on the window that the question disables raises that window
      over the question under Wine, never on Windows (restack_question).
    - No display to miss: a Windows desktop is always there (the display check is Linux's alone).
    - Wine wakes the program's process of its own accord where a Linux program sleeps: its
      threads wake a dozen times a second (18 at most, measured, while the program slept with the
      pointer away from its window; some 45 times more while the pointer lies over the window). A
      resting program may wake 30 times a second more (foreign_wakeups); the animating
      fingerprint wakes it some 450 times a second there.
    """

    name = "wine"
    windows = True
    small_text_legible = False
    grey_small_text = True
    scale_factors = (1.25, 1.5)
    foreign_wakeups = 30

    def command(self, session, binary, env):
        # Windows scales by the screen's resolution (the prefix's), not by Qt's variable.
        env = wine_environment({name: value for name, value in env.items()
                                if name != "QT_SCALE_FACTOR"})
        env.update(wine_prefix(session).environment())
        return ["wine", binary], env

    def approach_pointer(self, session, x, y):
        # Wine drops the motion that brings the pointer into a window from outside, and merges
        # the motions it finds queued together; a user's mouse, which sends many, comes in a
        # step before it stops. The program's window answers a ping once Wine has taken the step.
        session.tool("xdotool", "mousemove", x - 1, y, check=True)
        for window in session.find_windows(WINDOW_NAME):
            session.client.answers(window, SCREEN_TIMEOUT)

    def restack_question(self, session, question):
        # Wine gives an ownerless box no WM_TRANSIENT_FOR, so openbox raises the clicked window
        # over the question, which Windows never does for a disabled window.
        session.tool("xdotool", "windowraise", question, check=True)

    def placed_as_expected(self, frame, client):
        """Centred, of about 582 x 640, with a client area that holds the whole form."""
        return (abs(frame.centre[0] - SCREEN_WIDTH // 2) <= 2
                and abs(frame.centre[1] - SCREEN_HEIGHT // 2) <= 12
                and abs(frame.width - OUTER_WIDTH) <= 4 and abs(frame.height - OUTER_HEIGHT) <= 4
                and client.width >= FORM_EXTENT[0] and client.height >= FORM_EXTENT[1])


class WebLauncher(NativeLauncher):
    """The web build (its site folder, or its index.html) in headless Chromium (web.WebSession).

    Where it legitimately differs from the Linux build, and why:
    - The page is the window system: the window is the page's #window, its client area the
      program's canvas, its title bar and close button the page's own (no window manager's frame,
      no X properties, nothing to minimize); the outer size is the canvas's 582 x 640 plus the
      page's title bar and border, centred in the browser's viewport (placed_as_expected).
    - The program's other windows (the question, the size list) are drawn into the same canvas;
      the page lists them with their places (window.fokariumWindows).
    - Scaled screens: a browser scales by the screen's device pixel ratio, which the session's
      viewport is given; Qt's variable means nothing in a page.
    - The caption is shown by the page's title bar and the browser's tab (captions); the only
      action the page offers the window is its close button (window_actions): a page's window
      is neither moved, minimized nor resized.
    - Alt+F4 is the browser's own (it closes the browser's window), never the page's.
    - No window manager: the tests of its frame, of minimizing and of another window taking the
      activation (testcase.window_manager_only) are not run; a page's window is never minimized,
      and the page has no other window.
    - The window's icon is the page's: the tab's and the title bar's icon (icons/, drawn by the
      asset generator as the program's own); Qt shows no window icon in a page (window_icon).
    - No process: the memory figure is the program's heap in use (dlmalloc's count, which the
      page reads through fokariumHeapInUse), where a desktop gives the resident memory; the
      WebAssembly memory only grows, a fifth at a time, and would hide a leak of a few kB. The
      keys go to the program's active window while its canvas has the page's focus (the input
      focus, WebClient.focus). The count of a process's wakeups (/proc) has no counterpart: the
      rest of a hidden fingerprint is not tested in a page (process, testcase.process_only).
    - Input reaches the page with no window manager or server between: the protocol's input
      command returns once the page has taken the event, so one answer of the page (two frames
      drawn) shows it handled (pings_after_input; X needs two, the first may overtake the
      event). Each look at the screen is a screenshot of tens of milliseconds, and an event with
      its checks takes some 0.2 s (0.4 s on a loaded machine) where X takes a few hundredths: the
      monkey gives each program 20 events while its cover is up, which the 10 s countdown holds
      also on a loaded machine, not 40 (cover_events); its 2,000 events are the same.
    - Qt's screen in a page is the program's canvas, the window's client area, and a pop-up stays
      on its screen: the size selector's list, which would reach below the canvas, opens above
      the field (size_list_below).
    - Qt draws the page's 12 px text anti-aliased, which tesseract misreads at times (the size
      list's "5x5" as "33"): small texts are told by their ink there, as under Wine
      (small_text_legible); their dark strokes stay (grey_small_text is False).
    - The pointer is the canvas's CSS cursor; a pointer drawn from the program's own picture is
      that picture as a data: image, which the browser shows only where the page may load it.
    """

    name = "web"
    pings_after_input = 1
    cover_events = 20
    small_text_legible = False
    alt_f4_closes = False
    window_manager = False
    process = False
    size_list_below = False
    allowed_actions = ("_NET_WM_ACTION_CLOSE",)
    refused_actions = ()  # the page has no control that would offer another

    def captions(self, session, window):
        return {"title bar": f'"{session.element_text("caption")}"',
                "tab": f'"{session.driver.title}"'}

    def window_actions(self, session, window):
        return "_NET_WM_ACTION_CLOSE" if session.element_rect("close") else ""

    def window_icon(self, session, window):
        """The 32 x 32 icon that the page gives its tab, which its title bar shows too."""
        return session.page_icon(32)

    def session(self, **options):
        from .web import WebSession
        return WebSession(**options)

    def command(self, session, binary, env):
        raise RuntimeError("the page starts the web build (web.WebProgram)")

    def placed_as_expected(self, frame, client):
        """The page's window centred in the viewport, its client area the whole form."""
        return (abs(frame.centre[0] - SCREEN_WIDTH // 2) <= 1
                and abs(frame.centre[1] - SCREEN_HEIGHT // 2) <= 1
                and client.width >= FORM_EXTENT[0] and client.height >= FORM_EXTENT[1])


LAUNCHERS = {launcher.name: launcher for launcher in (NativeLauncher, WineLauncher, WebLauncher)}

_current = NativeLauncher()


def choose_launcher(name):
    """Makes the named launcher the one that starts every program of this run."""
    global _current
    if name not in LAUNCHERS:
        raise SystemExit(f"unknown launcher {name!r}: {' or '.join(LAUNCHERS)}")
    _current = LAUNCHERS[name]()


def current_launcher():
    return _current


def on_linux():
    """Whether the program under test is the Linux build, run natively."""
    return _current.name == "native"


def on_windows():
    """Whether the program under test is the Windows build."""
    return _current.windows


def small_text_legible():
    """Whether tesseract reads 12 px text reliably: not Wine's grey strokes, where a test checks
    the text's ink instead (and the texts' meaning through what choosing them does)."""
    return _current.small_text_legible


def scale_factors():
    """The scale factors that the scaled-screen tests try: those of most Windows laptops (120 and
    144 pixels per inch) under Wine, 2 on Linux."""
    return _current.scale_factors


def alt_f4_closes():
    return _current.alt_f4_closes


def size_list_below():
    return _current.size_list_below


def window_captions(session, window):
    return _current.captions(session, window)


def window_actions(session, window):
    """The actions the window allows (as _NET_WM_ALLOWED_ACTIONS lists them), and the expected
    allowed and refused ones."""
    return (_current.window_actions(session, window), _current.allowed_actions,
            _current.refused_actions)


def window_icon(session, window):
    """(width, height, ARGB pixels) of the window's 32 x 32 icon, or None while it has none."""
    return _current.window_icon(session, window)


def foreign_wakeups():
    """How often a second the program's process may wake while the program sleeps."""
    return _current.foreign_wakeups


def pings_after_input():
    return _current.pings_after_input


def cover_events():
    return _current.cover_events


def restack_question(session, question):
    _current.restack_question(session, question)


def placed_as_expected(frame, client):
    return _current.placed_as_expected(frame, client)
