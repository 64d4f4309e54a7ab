"""The test's own connection to the X server: input through XTEST, the screen's pixels straight
from the server, and pings that tell whether a program, or the window manager, has caught up."""

import select
import time

from PIL import Image

class XClient:
    """A connection of the test's own to the X server: XTEST input without a process per event,
    fast reads of the screen, a ping that tells whether a window's program still answers, and
    the top-level windows created since it opened."""

    def __init__(self, display):
        from Xlib import X, error
        from Xlib import display as xdisplay
        from Xlib.ext import xtest
        self._X, self._xtest, self._error = X, xtest, error
        self.display = xdisplay.Display(display)
        self.root = self.display.screen().root
        # Qt answers _NET_WM_PING by sending the message back to the root window for the
        # clients that select StructureNotify there; SubstructureNotify tells of new windows.
        self.root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
        self._protocols = self.display.intern_atom("WM_PROTOCOLS")
        self._ping = self.display.intern_atom("_NET_WM_PING")
        self._net_wm_name = self.display.intern_atom("_NET_WM_NAME")
        self._utf8 = self.display.intern_atom("UTF8_STRING")
        self._request_frame_extents = self.display.intern_atom("_NET_REQUEST_FRAME_EXTENTS")
        self._frame_extents = self.display.intern_atom("_NET_FRAME_EXTENTS")
        self._stamp = 0
        self._pongs = set()
        self._probe = None  # a window of this connection's own, never mapped
        self._window_manager_answers = 0
        # New windows without a name yet. Each is looked at again until it has one or is gone: a
        # slow program (a sanitizer build) may name a window long after creating it.
        self._unnamed = set()
        self._named = {}  # window id: its name

    def close(self):
        self.display.close()

    def _take_events(self):
        X = self._X
        while self.display.pending_events():
            got = self.display.next_event()
            if got.type == X.CreateNotify:
                self._unnamed.add(got.window.id)
            elif (got.type == X.ClientMessage and got.client_type == self._protocols
                  and got.data[1][0] == self._ping):
                self._pongs.add(got.data[1][1])
            elif (got.type == X.PropertyNotify and got.atom == self._frame_extents
                  and got.state == X.PropertyNewValue):
                self._window_manager_answers += 1

    def answers(self, window, timeout):
        """Whether the program of the window handles a _NET_WM_PING within timeout seconds: its
        event loop has run after everything sent before."""
        from Xlib.protocol import event
        self._stamp += 1
        stamp = self._stamp
        target = self.display.create_resource_object("window", window)
        target.send_event(event.ClientMessage(window=target, client_type=self._protocols,
                                              data=(32, [self._ping, stamp, window, 0, 0])),
                          event_mask=0)
        self.display.flush()
        if not self._wait_event(lambda: stamp in self._pongs, timeout):
            return False
        self._pongs.discard(stamp)
        return True

    def window_manager_answers(self, timeout):
        """Whether the window manager has handled, within timeout seconds, everything sent to it
        before. openbox answers the request for a window's frame extents (here of a window of
        this connection's own, never shown) in turn with its other events: once the answer is
        here, the moves it was asked for are done, and the clicks it takes first (it focuses and
        raises a window on a press) have gone on to the program, before any ping sent after."""
        from Xlib.protocol import event
        X = self._X
        if self._probe is None:
            self._probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                                  event_mask=X.PropertyChangeMask)
        self._take_events()
        answered = self._window_manager_answers
        self.root.send_event(event.ClientMessage(window=self._probe,
                                                 client_type=self._request_frame_extents,
                                                 data=(32, [0, 0, 0, 0, 0])),
                             event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.display.flush()
        return self._wait_event(lambda: self._window_manager_answers > answered, timeout)

    def _wait_event(self, arrived, timeout):
        """Reads this connection's events until arrived() holds (True) or timeout passes (False)."""
        deadline = time.monotonic() + timeout
        while True:
            self._take_events()
            if arrived():
                return True
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return False
            select.select([self.display.fileno()], [], [], min(remaining, 0.1))

    def _name(self, window):
        """A window's _NET_WM_NAME; None while it has none, False once the window is gone."""
        try:
            value = self.display.create_resource_object("window", window).get_full_property(
                self._net_wm_name, self._utf8)
        except self._error.XError:
            return False
        return value.value.decode("utf-8", "replace") if value is not None else None

    def new_windows_named(self, name):
        """Ids of the top-level windows created since this connection opened that exist and
        are named name: a few requests, where a walk of the whole tree takes hundreds."""
        self._take_events()
        for window in list(self._unnamed):
            title = self._name(window)
            if title is False:  # gone
                self._unnamed.discard(window)
            elif title:
                self._unnamed.discard(window)
                self._named[window] = title
        # Each name is read again: Qt names a new window after the program first and gives it
        # its own title a moment later, so a name seen once may not be the window's.
        found = []
        for window in list(self._named):
            title = self._name(window)
            if title is False:
                del self._named[window]
            elif title:
                self._named[window] = title
                if title == name:
                    found.append(window)
        return found

    def managed_window_of(self, pid):
        """The id of the top-level window the window manager manages for the process, or None."""
        from Xlib import Xatom
        clients = self.root.get_full_property(self.display.intern_atom("_NET_CLIENT_LIST"),
                                              Xatom.WINDOW)
        owner_atom = self.display.intern_atom("_NET_WM_PID")
        for window in clients.value if clients else ():
            try:
                owner = self.display.create_resource_object("window", window).get_full_property(
                    owner_atom, Xatom.CARDINAL)
            except self._error.XError:
                continue  # gone meanwhile
            if owner and owner.value[0] == pid:
                return window
        return None

    def viewable(self, window):
        try:
            attributes = self.display.create_resource_object("window", window).get_attributes()
        except self._error.XError:
            return False
        return attributes.map_state == self._X.IsViewable

    def grab_window_image(self, window, rect):
        """A rectangle of a window, in the window's own coordinates, as an RGB image straight
        from the server; None while the window cannot be read (not viewable)."""
        try:
            data = self.display.create_resource_object("window", window).get_image(
                rect.left, rect.top, rect.width, rect.height, self._X.ZPixmap, 0xFFFFFFFF).data
        except self._error.XError:
            return None
        return Image.frombytes("RGB", (rect.width, rect.height), data, "raw", "BGRX")

    def focus(self):
        """The id of the window with the X input focus (or PointerRoot, None: 1, 0)."""
        focus = self.display.get_input_focus().focus
        return getattr(focus, "id", focus)

    def grab(self, rect):
        """The raw pixels of a rectangle of the screen, straight from the server."""
        return self.root.get_image(rect.left, rect.top, rect.width, rect.height,
                                   self._X.ZPixmap, 0xFFFFFFFF).data

    def grab_image(self, rect):
        """A rectangle of the screen as an RGB image, far faster than a screenshot."""
        return Image.frombytes("RGB", (rect.width, rect.height), self.grab(rect), "raw", "BGRX")

    # Input: each call sends its events together and waits until the server has them.
    def move(self, x, y):
        self._xtest.fake_input(self.display, self._X.MotionNotify, x=x, y=y)
        self.display.sync()

    def buttons(self, *steps):
        """Steps of ("press"|"release", button) or ("move", x, y), sent as one burst."""
        X = self._X
        for step in steps:
            if step[0] == "move":
                self._xtest.fake_input(self.display, X.MotionNotify, x=step[1], y=step[2])
            else:
                kind = X.ButtonPress if step[0] == "press" else X.ButtonRelease
                self._xtest.fake_input(self.display, kind, step[1])
        self.display.sync()

    def key(self, *names):
        """Presses and releases each key (X keysym names such as "a", "Tab", "Left") in turn."""
        from Xlib import XK
        X = self._X
        for name in names:
            code = self.display.keysym_to_keycode(XK.string_to_keysym(name))
            if not code:
                raise ValueError(f"no key for {name!r}")
            self._xtest.fake_input(self.display, X.KeyPress, code)
            self._xtest.fake_input(self.display, X.KeyRelease, code)
        self.display.sync()
