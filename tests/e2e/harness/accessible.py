"""The program's state as a screen reader reads it, through AT-SPI: the grid's texts, whether the
cover is up, which control has the focus. Milliseconds a look, where reading the grid off the
screen with tesseract takes seconds. Needs a session started with accessibility=True (its own
bus and registry) and the program started with ACCESSIBLE_PROGRAM_ENV."""

import os
import re
import warnings

from .processes import START_TIMEOUT, missing, wait_for

# What makes Qt export its tree to the session's registry whatever the desktop's settings.
ACCESSIBLE_PROGRAM_ENV = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}
COVER_NAME = "封面"
# A cell of the grid in use names its row and column; the others, hidden, their number ("第12格").
CELL_NAME = re.compile(r"第(\d+)行第(\d+)列")
CELL_COUNT = 36  # the cells of the largest grid, 6 x 6


def join_session_bus(session):
    """Makes this process a client of the session's display and bus, then connects pyatspi
    (which connects once, at its import, to the bus it finds then)."""
    # pyatspi's Python wrapper asks libatspi in ways that it has since deprecated.
    warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
    warnings.filterwarnings("ignore", category=ImportWarning)
    for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        os.environ[name] = session.environment()[name]
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing("pyatspi is not installed (package python3-pyatspi)")


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


class AccessibleProgram:
    """The tree of one running program (found by its process id), read fresh at every look:
    the nodes are found once, their states, names and texts asked each time. The session's bus
    must be joined first (join_session_bus)."""

    def __init__(self, pid, timeout=START_TIMEOUT):
        import pyatspi
        self.pyatspi = pyatspi
        self.pid = pid
        app = wait_for(self._application, timeout, f"process {pid} on the AT-SPI bus")
        # No answer from the client's cache: every look asks the program.
        from gi.repository import Atspi
        app.set_cache_mask(Atspi.Cache.NONE)
        app.clear_cache()
        frame = wait_for(lambda: app.childCount and app.getChildAtIndex(0), timeout,
                         "the program's window in the tree")
        # The form is built at once, with every control: its tree is complete when it appears.
        self.nodes = wait_for(lambda: self._complete(frame), timeout, "the form's controls")
        self.cells = [n for n in self.nodes if n.getRoleName() == "text"]
        self.cover = next(n for n in self.nodes if n.name == COVER_NAME)

    def _application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except Exception:  # an application that left the bus meanwhile
                continue
        return None

    @staticmethod
    def _complete(frame):
        nodes = list(descendants(frame))
        has_cover = any(n.name == COVER_NAME for n in nodes)
        cells = sum(1 for n in nodes if n.getRoleName() == "text")
        return nodes if has_cover and cells == CELL_COUNT else None

    def _has(self, node, state):
        return node.getState().contains(state)

    def showing(self, node):
        return self._has(node, self.pyatspi.STATE_SHOWING)

    def cover_up(self):
        return self.showing(self.cover)

    def grid(self):
        """The texts of the grid in use, row by row ("" for an empty cell), placed by the row
        and column that each of its cells names."""
        places = {}
        for cell in self.cells:
            place = CELL_NAME.fullmatch(cell.name)
            if place:
                places[(int(place[1]), int(place[2]))] = cell
        n = max(row for row, _ in places) if places else 0
        return [[places[(r, c)].queryText().getText(0, -1) if (r, c) in places else "?"
                 for c in range(1, n + 1)] for r in range(1, n + 1)]

    def focused(self):
        """The role and name of the control that has the focus, or None."""
        for node in self.nodes:
            if self._has(node, self.pyatspi.STATE_FOCUSED):
                return f"{node.getRoleName()} {node.name}"
        return None
