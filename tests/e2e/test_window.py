"""The main window: caption, size and place, frame buttons, the first picture, the ways out, and
the platform it starts on, or its refusal to start."""

import shutil
import subprocess
import tempfile
import time
import unittest
from collections import Counter

from harness.actions import choose_size, click_answer, enter, untick_for_the_question
from harness.form import (CAPTION, CELL_EDGE, COUNTDOWN, COVER, OUTER_HEIGHT, OUTER_WIDTH,
                          SCREEN_HEIGHT, SCREEN_WIDTH, cell_rect)
from harness.launchers import (alt_f4_closes, placed_as_expected, window_actions,
                               window_captions)
from harness.processes import (SCREEN_TIMEOUT, START_TIMEOUT, Child, clean_environment,
                               wait_for)
from harness.reading import blinking_caret, count_pixels, countdown_value, cover_shown, is_red
from harness.testcase import ProgramTestCase, linux_only, main
from harness.wayland import COVER_PIXELS, Compositor, full_leak_stacks, white_pixels
from harness.xsession import XSession, unused_display_number


class WindowTest(ProgramTestCase):
    def test_caption_place_and_frame(self):
        program = self.start()
        session = program.session
        for where, caption in window_captions(session, program.window).items():
            self.assertEqual(caption, f'"{CAPTION}"', where)
        seen = []

        def placed():
            seen.append((session.frame_rect(program.window), session.client_rect(program.window)))
            return placed_as_expected(*seen[-1])

        try:
            wait_for(placed, SCREEN_TIMEOUT, "the centred window")
        except TimeoutError:
            self.fail(f"the window stays at {seen[-1]} (frame, client), not centred at "
                      f"{OUTER_WIDTH} x {OUTER_HEIGHT} in {SCREEN_WIDTH} x {SCREEN_HEIGHT}")
        actions, allowed_actions, refused_actions = window_actions(session, program.window)
        for allowed in allowed_actions:
            self.assertIn(allowed, actions)
        for refused in refused_actions:
            self.assertNotIn(refused, actions)

    def test_first_picture_is_the_cover_counting_from_ten(self):
        program = self.start()
        screen = program.session.screenshot()
        read_by = time.monotonic() - program.started
        red = count_pixels(program.capture(COUNTDOWN, screen), is_red)
        self.assertGreaterEqual(red, 40, "red countdown digits")
        first = countdown_value(program, screen)
        # The count starts at 10 when the window is built, after the start, and goes down by one
        # a second: whenever the first look came, it shows no more than 10 and no less than
        # what is left of ten by then (with room for a timer that fires up to 10 % early).
        self.assertIsNotNone(first, "a number on the cover")
        self.assertLessEqual(first, 10)
        self.assertGreaterEqual(first, 10 - int(read_by * 1.1), f"read {read_by:.1f} s in")

        def next_number():
            screen = program.session.screenshot()
            if not cover_shown(program, screen):
                return "gone"  # the count has reached 0 since (a slow machine reads slowly)
            value = countdown_value(program, screen)
            return value if value not in (None, first) else None

        following = self.wait(next_number, START_TIMEOUT, "the countdown's next number")
        if following != "gone":
            self.assertLess(following, first, "the countdown goes down")

    def test_cover_is_white(self):
        program = self.start()
        cover = program.capture(COVER.inset(4))
        colour, count = Counter(cover.getdata()).most_common(1)[0]
        self.assertEqual(colour, (255, 255, 255), "the cover's ground")
        self.assertGreater(count, cover.width * cover.height // 2)



# The ways out: each starts the program with the given start(), ends it as a user would and gives
# the program.
def escape(start):
    program = start()
    program.session.key("Escape")
    return program


def escape_from_a_clicked_cell(start):
    """Esc while a cell, clicked after the cover has gone, has the focus and shows its caret."""
    program = start()
    enter(program)
    inside = cell_rect(3, 2).inset(CELL_EDGE)
    program.click_on(inside)
    assert blinking_caret(program, inside) is not None, "the cell's caret"
    program.session.key("Escape")
    return program


def escape_from_the_size_selector(start):
    """Esc once a size has been picked in the selector, which keeps the focus."""
    program = start()
    enter(program)
    choose_size(program, "4x4")
    program.answers()  # the list's close handled through, so the key goes to the window
    program.session.key("Escape")
    return program


def alt_f4(start):
    program = start()
    program.session.key("alt+F4")
    return program


def close_button(start):
    program = start()
    program.session.click(*program.session.close_button_point(program.window))
    return program


def yes_to_the_question(start):
    """The answer 是; the window goes right after it, before the countdown, which the answer set
    going again, shows a further value."""
    program, question = untick_for_the_question(start)
    client = program.session.client
    countdown = program.rect_on_screen(COUNTDOWN)
    before = client.grab(countdown)
    click_answer(program, question, "是")
    while True:
        seen = client.grab(countdown)
        if not client.viewable(program.window):
            return program
        assert seen == before, "the countdown moved on after 是"


WAYS_OUT = (
    ("Esc on the cover", escape),
    ("Esc with a clicked cell's caret", escape_from_a_clicked_cell),
    ("Esc with the size selector's focus", escape_from_the_size_selector),
    ("Alt+F4", alt_f4),
    ("the title bar's close button", close_button),
    ("是 to the agreement question", yes_to_the_question),
)


class WaysOutTest(ProgramTestCase):
    def test_every_way_out_ends_with_status_0(self):
        for name, way_out in WAYS_OUT:
            if way_out is alt_f4 and not alt_f4_closes():
                continue
            with self.subTest(way=name):
                self.assertExitsWith(way_out(self.start), 0)


class PlatformListTest(ProgramTestCase):
    @linux_only("Qt's platform plugins are the Linux build's")
    def test_a_list_of_platforms_starts_on_the_first_that_can(self):
        """Qt takes the first platform of QT_QPA_PLATFORM="wayland;xcb" that starts: with no
        compositor, the X display. The window shows and Esc ends the program."""
        program = self.start({"QT_QPA_PLATFORM": "wayland;xcb"})
        escape(lambda: program)
        self.assertExitsWith(program, 0)


# The refusal for each platform asked for, {display} standing for $DISPLAY: a platform named
# alone is refused with what keeps it from starting; of a list none of which can start, the first
# one's problem is said.
REFUSALS = (
    (None, "fokarium: no display to show the window on (DISPLAY='{display}'); run it in a desktop "
           "session, or under xvfb-run"),
    ("xcb", "fokarium: cannot connect to the X display '{display}'"),
    ("wayland", "fokarium: cannot connect to the Wayland display"),
    ("wayland;xcb", "fokarium: cannot connect to the Wayland display"),
    ("xcb;wayland", "fokarium: cannot connect to the X display '{display}'"),
)


class NoDisplayTest(unittest.TestCase):
    """Without any display the program says so in one line of its own and ends with status 255."""

    @linux_only("a Windows desktop is always there to show the window on")
    def test_missing_display(self):
        with tempfile.TemporaryDirectory() as runtime_dir:
            missing = f":{unused_display_number(first=500)}"
            # Asked for by name, Wayland with no compositor is refused the same way: Qt itself
            # would abort on it with its own lines.
            for platform, refusal in REFUSALS:
                with self.subTest(QT_QPA_PLATFORM=platform):
                    extra = {"XDG_RUNTIME_DIR": runtime_dir}
                    if platform:
                        extra["QT_QPA_PLATFORM"] = platform
                    env = clean_environment(runtime_dir, missing, extra=extra)
                    result = subprocess.run([ProgramTestCase.binary], env=env,
                                            capture_output=True, timeout=60)
                    self.assertEqual(result.returncode, 255)
                    lines = result.stderr.decode("utf-8", "replace").splitlines()
                    self.assertEqual(lines, [refusal.format(display=missing)])


# With a Wayland compositor up: what is up for the program (only the compositor, or only the X
# display), QT_QPA_PLATFORM, WAYLAND_DISPLAY, and what the program does: start (None) or refuse
# with one line. With nothing asked for, the compositor is taken when no X display is there, under
# the name WAYLAND_DISPLAY gives it or else its default name, wayland-0.
WAYLAND_CASES = (
    ("compositor", None, "wayland-0", None),
    ("compositor", None, None, None),
    ("compositor", "wayland;xcb", "wayland-0", None),
    ("compositor", "xcb;wayland", "wayland-0", None),
    ("compositor", "xcb", "wayland-0", "fokarium: cannot connect to the X display ''"),
    ("X display", "wayland", None, "fokarium: cannot connect to the Wayland display"),
)


class WaylandTest(unittest.TestCase):
    """The program beside a Wayland compositor: weston's X11 backend, a window in an X server of
    the test's own, which carries the keys to it. To the program only the compositor is up (no
    DISPLAY; the socket wayland-0 in its runtime folder), or only the X display (an empty runtime
    folder)."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="fokarium-wayland-")
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        cls.session = XSession(window_manager=False)
        cls.addClassCleanup(cls.session.close)
        cls.compositor = Compositor("x11", cls.session.environment(), cls.folder,
                                    socket="wayland-0")
        cls.addClassCleanup(cls.compositor.close)
        cls.no_compositor = tempfile.mkdtemp(prefix="fokarium-runtime-")
        cls.addClassCleanup(shutil.rmtree, cls.no_compositor, ignore_errors=True)

    def environment(self, up, platform, wayland_display):
        if up == "compositor":
            env = {name: value for name, value in self.compositor.env.items()
                   if name != "DISPLAY"}
        else:
            env = self.session.environment({"XDG_RUNTIME_DIR": self.no_compositor})
        if platform:
            env["QT_QPA_PLATFORM"] = platform
        if wayland_display:
            env["WAYLAND_DISPLAY"] = wayland_display
        return full_leak_stacks(env)

    def shown_in_weston(self):
        return white_pixels(self.session.screenshot()) >= COVER_PIXELS

    @linux_only("Qt's platform plugins and the display check are the Linux build's")
    def test_takes_the_platform_that_can_start(self):
        for up, platform, wayland_display, refusal in WAYLAND_CASES:
            with self.subTest(up=up, QT_QPA_PLATFORM=platform, WAYLAND_DISPLAY=wayland_display):
                env = self.environment(up, platform, wayland_display)
                if refusal:
                    result = subprocess.run([ProgramTestCase.binary], env=env,
                                            capture_output=True, timeout=60)
                    self.assertEqual(result.returncode, 255)
                    lines = result.stderr.decode("utf-8", "replace").splitlines()
                    self.assertEqual(lines, [refusal])
                    continue
                wait_for(lambda: not self.shown_in_weston(), START_TIMEOUT,
                         "weston's window without the last program's window")
                errors = tempfile.TemporaryFile()
                self.addCleanup(errors.close)
                program = Child([ProgramTestCase.binary], env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=errors)
                self.addCleanup(program.stop)
                try:
                    wait_for(lambda: self.shown_in_weston() or not program.running(),
                             START_TIMEOUT, "the window with its white cover in weston's window")
                except TimeoutError as error:
                    self.fail(error)
                # The pointer inside weston's window gives it the X keyboard focus; weston gives
                # the program's window its own, and the Esc key goes there.
                self.session.move(512, 384)
                self.session.key("Escape")
                status = program.wait_exit(START_TIMEOUT)
                errors.seek(0)
                self.assertEqual(status, 0, errors.read().decode("utf-8", "replace"))


if __name__ == "__main__":
    main()
