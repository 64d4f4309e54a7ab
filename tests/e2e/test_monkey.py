"""A seeded monkey: random real input to the real program in a real X server.

Pointer moves, clicks and double-clicks, drags, right clicks, wheel turns and keys go through
XTEST to random points of the window's client area (never the title bar, and never Esc, which
would close the window). When the agreement question is open, the monkey answers it by keys:
mostly "否" (Tab, space) or Esc, now and then "是" (Return), after which the program must end with
status 0 and is started again.

The same seed gives the same run: the same events, answers and restarts. The events and the
answers come from two random streams of their own, drawn whatever the program does, and the one
part of the program that runs on the clock, the countdown that ends the cover, is taken out of
play: each program gets 40 events (in a page 20: launchers.cover_events) while its cover is up
(some of them clicks on the agreement box, which asks the question), then the monkey presses the
enter picture unless one of those events did. A machine so slow that the countdown ends before
that is given the same program's life again from its start. Until the run has had a "是", a program whose cover events
are done with the cover still up is ended by an un-tick and "是", so every run exercises that way
out. A program that "是" did not end gets life_events() events (its memory counts from the 100th) and
then must still work: a new batch fills the grid and Esc ends it with status 0; a new program
takes the rest of the events. After each event the monkey waits until the window manager has
passed the event on and the program has handled it, so a question that the event opened is seen
before the next event, and no input meets a question that opens unseen.

The run fails on any other end of a program, on a hang (the program does not answer a
_NET_WM_PING within 5 s after an event: its event loop has stopped), on a sanitizer report, and
when a program's resident memory grows by more than 1 MB plus 1 kB an event from its 100th event
to its last (a leak of 10 kB an event, over the 500 events of a program's life that count, goes
3.4 MB over). A run of more than 2,400 events (a long run) gives each program a quarter of them.

The same seed must also give the same program states: at every 100th event of the run the
monkey records a digest of what the program shows, and a second run from the same seed (its first
REPEAT_EVENTS events: a program ended by "是", a whole life and the start of the next) must give
the same digests. After every event the grid must be empty (after a change of size) or hold each
number 1 .. N x N exactly once: a press on "换一批" fills it, and nothing else writes it.

What is read, per platform:
- Linux: the accessibility tree (AT-SPI, harness.accessible), a few milliseconds a look, so the
  grid is checked after every event: the digest holds the grid's texts, whether the cover is up
  and the control with the focus.
- Wine and the page: no accessibility tree reaches the harness there (Wine exports none to
  AT-SPI; the page's is the browser's), and the grid's numbers are read off the screen with
  tesseract only, a second or more a look, after the grid's size, which the size selector shows
  in 12 px text that tesseract does not read reliably there (launchers.small_text_legible). So
  there the digest holds whether the cover is up (its countdown's red) and which places of the
  6 x 6 grid hold more ink than a caret (reading.grid_ink: the pattern follows the numbers at
  every size); the control with the focus has no mark on screen that a blinking caret does not
  blur, and the grid's invariant, which needs the numbers, is checked on Linux only.

The whole log (seed, every event and answer, the digests) is written to FOKARIUM_MONKEY_LOG, or
to monkey-<launcher>-<seed>-<process id>.log in the temporary folder, also when the run fails; a
failure's message names the file.

Usage: test_monkey.py PROGRAM [--events N]   (or FOKARIUM_MONKEY_EVENTS; seed: FOKARIUM_MONKEY_SEED;
the second run's length: FOKARIUM_MONKEY_REPEAT, 0 for none)
"""

import collections
import hashlib
import os
import random
import re
import sys
import tempfile
import time

from harness.actions import choose_size, enter, press_batch_button
from harness.form import AGREEMENT, ENTER_PICTURE, QUESTION_NAME, SIZE_ITEMS, cell_rect
from harness.accessible import ACCESSIBLE_PROGRAM_ENV, AccessibleProgram, join_session_bus
from harness.launchers import (cover_events, current_launcher, on_linux, pings_after_input,
                               small_text_legible)
from harness.processes import SCREEN_TIMEOUT, wait_for
from harness.reading import cover_shown, cover_up, grid_ink, size_shown
from harness.testcase import ProgramTestCase, main

EVENTS = int(os.environ.get("FOKARIUM_MONKEY_EVENTS", "2000"))
SEED = int(os.environ.get("FOKARIUM_MONKEY_SEED", "20261211"))
LOG_FILE = os.environ.get("FOKARIUM_MONKEY_LOG")
REPEAT_EVENTS = int(os.environ.get("FOKARIUM_MONKEY_REPEAT", "700"))
DIGEST_EVERY = 100  # a digest of the program's state at every 100th event of the run
HANG_BOUND = 5.0
RSS_FROM_EVENT = 100
RSS_GROWTH_BASE_KB = 1024  # allowed: 1 MB, plus 1 kB for each event from the 100th to the last
RSS_GROWTH_PER_EVENT_KB = 1
SANITIZER_REPORT = re.compile(r"(Address|Leak|UndefinedBehavior|Thread)Sanitizer|runtime error:")
KEYS = ([chr(c) for c in range(ord("a"), ord("z") + 1)] + [str(d) for d in range(10)]
        + ["Tab", "space", "Return", "Left", "Right", "Up", "Down"])


def life_events():
    """The events of a program that "是" has not ended: 600, and a quarter of a long run's."""
    return max(600, EVENTS // 4)


def memory_bound_kb(events):
    """The growth of resident memory allowed from a program's 100th event to its last."""
    return RSS_GROWTH_BASE_KB + RSS_GROWTH_PER_EVENT_KB * (events - RSS_FROM_EVENT)


def grid_fault(grid):
    """What is wrong with a grid's texts: None for an empty grid (as a new size leaves it) or
    one that holds each number 1 .. N x N exactly once."""
    texts = [text for row in grid for text in row]
    if not any(texts):
        return None
    expected = [str(number) for number in range(1, len(texts) + 1)]
    if sorted(texts, key=lambda text: (len(text), text)) != expected:
        return f"the {len(grid)} x {len(grid)} grid does not hold 1 .. {len(texts)} once each"
    return None


def measures_memory(binary):
    """Whether the program's resident memory is its own. Under AddressSanitizer it is not: the
    quarantine of freed blocks (256 MB) and the stack traces of new allocation sites grow as the
    monkey reaches new code (seen: 2 MB over 1,500 events even with no quarantine). There the
    leak check at the program's end, which fails its exit status, stands in for this bound."""
    with open(binary, "rb") as program:
        return b"__asan_init" not in program.read()


class Life:
    """One run of the program, from its start to its end."""

    def __init__(self, program, first_event):
        self.program = program
        self.first_event = first_event  # the run's events before this program's
        self.tree = None  # the program's accessibility tree, where the harness reads it
        self.events = 0
        self.rss_at_mark = None
        self.rss_last = None

    def count_event(self):
        self.events += 1
        if self.events >= RSS_FROM_EVENT:  # the memory counts from there on
            self.rss_last = self.program.memory_kb()
        if self.events == RSS_FROM_EVENT:
            self.rss_at_mark = self.rss_last


def window_id(window):
    """An X window's id in hex, as xwininfo shows it; the page's windows have names."""
    return f"{window:#x}" if isinstance(window, int) else repr(window)


def inside(rect, x, y):
    return rect.left <= x < rect.left + rect.width and rect.top <= y < rect.top + rect.height


class CountdownEnded(Exception):
    """The countdown ended the cover before the monkey's cover events were done."""


class MonkeyTest(ProgramTestCase):
    @classmethod
    def setUpClass(cls):
        # On Linux the program's state is read from the accessibility tree: the session runs a
        # bus and the registry, and this process reads the tree as a client of both.
        cls.session_options = {"accessibility": True} if on_linux() else {}
        super().setUpClass()
        if on_linux():
            join_session_bus(cls.session)

    def setUp(self):
        self.session.client  # watches for new windows from before the first start
        self.record = []  # every event, answer and digest of both runs, in order
        self.log_path = os.path.abspath(LOG_FILE or os.path.join(
            tempfile.gettempdir(), f"monkey-{current_launcher().name}-{SEED}-{os.getpid()}.log"))

    def begin_run(self, events):
        self.events = random.Random(f"{SEED} events")
        self.answers = random.Random(f"{SEED} answers")
        self.log = collections.deque(maxlen=30)  # the last lines, for a failure's message
        self.lives = []
        self.answer_counts = collections.Counter()
        self.used = 0  # the events of the run's finished programs
        self.digests = []  # (the run's event, digest, the state it digests)
        self.note(f"run of {events} events from seed {SEED} ({current_launcher().name})")

    def note(self, line):
        self.record.append(line)
        self.log.append(line)

    def fail_with_log(self, message):
        self.fail(f"{message}\nseed {SEED}, last events:\n" + "\n".join(self.log))

    def write_log(self):
        with open(self.log_path, "w") as log:
            log.write("\n".join(self.record) + "\n")

    def new_life(self):
        life = Life(self.start(ACCESSIBLE_PROGRAM_ENV if on_linux() else None), self.used)
        if on_linux():
            life.tree = AccessibleProgram(life.program.pid)
        self.lives.append(life)
        self.note(f"program {len(self.lives)} started")
        return life

    def end_life(self, life):
        """Checks what a finished (or finishing) program left: its stderr and its memory."""
        report = SANITIZER_REPORT.search(life.program.stderr())
        if report:
            self.fail_with_log(f"a sanitizer report:\n{life.program.stderr()[-4000:]}")
        if life.rss_at_mark is not None and measures_memory(self.binary):
            growth = life.rss_last - life.rss_at_mark
            bound = memory_bound_kb(life.events)
            self.note(f"program {len(self.lives)}: resident memory {life.rss_at_mark} kB at "
                      f"event {RSS_FROM_EVENT}, {life.rss_last} kB at event {life.events}")
            if growth > bound:
                self.fail_with_log(f"resident memory grew by {growth} kB (more than {bound} kB) "
                                   f"from {life.rss_at_mark} kB at event {RSS_FROM_EVENT} to "
                                   f"{life.rss_last} kB at event {life.events}")

    # The program's state ---------------------------------------------------------------------

    def state(self, life):
        """What the program shows, as text: read from its accessibility tree on Linux, else
        what the screen and the window system tell (see the module's docstring)."""
        program = life.program
        if not self.open_question(program):  # the focus comes back once a question has gone
            self.wait_focus(program.window, "the main window's focus")
            self.check_alive(life)
        if life.tree:
            tree = life.tree
            return (f"cover {'up' if tree.cover_up() else 'gone'}; focus {tree.focused()}; "
                    f"grid {' / '.join(' '.join(t or '-' for t in row) for row in tree.grid())}")
        screen = program.session.screenshot()
        return (f"cover {'up' if cover_shown(program, screen) else 'gone'}; grid ink "
                + "".join("#" if inked else "." for inked in grid_ink(program, screen)))

    def check_grid(self, life, what):
        """The grid's invariant, where the tree is read (Linux)."""
        if life.tree and life.program.running():
            grid = life.tree.grid()
            fault = grid_fault(grid)
            if fault:
                self.fail_with_log(f"{what}: {fault}: " + " / ".join(" ".join(row)
                                                                       for row in grid))

    def after_step(self, life):
        """After each event (and its answer): the grid's invariant, and a digest at every
        100th event of the run."""
        self.check_grid(life, "after an event")
        at = life.first_event + life.events
        if at // DIGEST_EVERY == (self.digests[-1][0] // DIGEST_EVERY if self.digests else 0):
            return
        state = self.state(life) if life.program.running() else "program ended"
        digest = hashlib.sha256(state.encode()).hexdigest()[:16]
        self.digests.append((at, digest, state))
        self.note(f"digest at event {at}: {digest} ({state})")

    # Random input ------------------------------------------------------------------------------

    def point(self, program):
        client = program.client
        return (client.left + self.events.randrange(client.width),
                client.top + self.events.randrange(client.height))

    def wait_focus(self, window, what):
        try:
            wait_for(lambda: self.session.client.focus() == window, SCREEN_TIMEOUT, what)
        except TimeoutError as error:
            self.fail_with_log(f"{error}: the focus is on "
                               f"{window_id(self.session.client.focus())}, not on "
                               f"{window_id(window)}")

    def random_event(self, program, cover):
        """Sends one random event, now and then on the agreement box while the cover is up;
        gives whether it was a left press on the enter picture."""
        rng, client = self.events, program.session.client
        kind = rng.choices(("move", "click", "double", "drag", "right", "wheel", "key", "box"),
                           weights=(3, 3, 1, 1, 1, 1, 3, 1 if cover else 0))[0]
        if kind == "box":  # a click anywhere in the agreement box, which only the cover holds
            box = program.rect_on_screen(AGREEMENT)
            x, y = box.left + rng.randrange(box.width), box.top + rng.randrange(box.height)
            self.note(f"click on the agreement box at {x - program.client.left},"
                      f"{y - program.client.top}")
            client.buttons(("move", x, y), ("press", 1), ("release", 1))
            return False
        if kind == "key":
            key = rng.choice(KEYS)
            self.note(f"key {key}")
            # A key goes where the X focus is: the main window (with whatever popup of the
            # program has grabbed the keyboard), which has it back once a question has gone.
            self.wait_focus(program.window, "the main window's focus")
            client.key(key)
            return False
        x, y = self.point(program)
        self.note(f"{kind} at {x - program.client.left},{y - program.client.top}")
        if kind == "move":
            client.move(x, y)
        elif kind in ("click", "double", "right"):
            button = 3 if kind == "right" else 1
            steps = [("move", x, y)] + [("press", button), ("release", button)] * (
                2 if kind == "double" else 1)
            client.buttons(*steps)
        elif kind == "drag":
            to_x, to_y = self.point(program)
            path = [("move", x + (to_x - x) * i // 5, y + (to_y - y) * i // 5)
                    for i in range(1, 6)]
            client.buttons(("move", x, y), ("press", 1), *path, ("release", 1))
        else:
            button = rng.choice((4, 5))
            client.buttons(("move", x, y), *[("press", button), ("release", button)]
                           * rng.randint(1, 3))
        return kind in ("click", "double", "drag") and inside(
            program.rect_on_screen(ENTER_PICTURE), x, y)

    # The question ------------------------------------------------------------------------------

    def open_question(self, program):
        found = program.session.client.new_windows_named(QUESTION_NAME)
        return found[0] if found else None

    def answer(self, life, question, keys=None):
        """Answers by keys, drawn from the answers' stream unless given; returns whether the
        answer was "是" (the program has then ended)."""
        program = life.program
        client = program.session.client
        # Keys reach the question once it has the X focus and the program has taken it in
        # (answered pings sent after the focus moved).
        self.wait_focus(question, "the question's focus")
        self.check_alive(life)
        if keys is None:
            roll = self.answers.random()
            keys = ["Return"] if roll < 0.25 else ["Escape"] if roll < 0.6 else ["Tab", "space"]
        self.note(f"answer {'+'.join(keys)}")
        self.answer_counts["+".join(keys)] += 1
        client.key(*keys)
        if keys == ["Return"]:
            try:
                status = program.wait_exit()
            except TimeoutError:
                self.fail_with_log("the program runs on after the answer 是")
            if status != 0:
                self.fail_with_log(f"the answer 是 ended the program with status {status}")
            return True
        try:
            wait_for(lambda: not self.open_question(program), SCREEN_TIMEOUT,
                     "the question to close")
        except TimeoutError as error:
            self.fail_with_log(f"{error}; the program runs: {program.running()}; the focus is "
                               f"on {window_id(client.focus())} (question {window_id(question)}, "
                               f"main window {window_id(program.window)})")
        return False

    def check_alive(self, life):
        program = life.program
        # Two pings on X: the first may be answered before the program has handled the event.
        if all(program.answers(HANG_BOUND) for _ in range(pings_after_input())):
            return
        if not program.running():
            self.fail_with_log(f"the program ended with status {program.wait_exit()}:\n"
                               f"{program.stderr()[-4000:]}")
        self.fail_with_log(f"the program did not answer for {HANG_BOUND:.0f} s")

    # The run -----------------------------------------------------------------------------------

    def event_or_answer(self, life, cover=False):
        """One random event, and the answer to the question it opened, if any. Gives (whether
        the answer was "是", whether the event was a left press on the enter picture)."""
        entered = self.random_event(life.program, cover)
        life.count_event()
        # openbox takes each button press on a window first (it focuses and raises the window
        # on it) and passes it on to the program only then, so a ping sent to the program right
        # after a click could overtake the click: the window manager's answer comes first.
        if not self.session.client.window_manager_answers(SCREEN_TIMEOUT):
            self.fail_with_log(f"the window manager did not answer within {SCREEN_TIMEOUT:.0f} s")
        self.check_alive(life)
        question = self.open_question(life.program)
        ended = False
        if question:
            life.count_event()
            ended = self.answer(life, question)
        self.after_step(life)
        return ended, entered

    def cover_phase(self, life, budget):
        """The program's first events, while its cover is up; then the monkey enters, unless
        the program has ended. Gives whether it ended ("是"). Raises CountdownEnded when the
        cover went by itself before."""
        program = life.program
        entered = False
        for _ in range(min(cover_events(), budget)):
            if not entered and not cover_up(program):
                raise CountdownEnded
            ended, pressed = self.event_or_answer(life, cover=not entered)
            if ended:
                return True
            entered = entered or pressed
        if entered:
            return False
        if not cover_up(program):
            raise CountdownEnded
        if not self.answer_counts["Return"] and life.events < budget:
            return self.untick_and_say_yes(life)
        self.close_popups(program)  # it would take the press
        self.note("press on the enter picture")
        enter(program)
        life.count_event()
        return False

    def untick_and_say_yes(self, life):
        """Un-ticks the agreement box, which the cover holds, and answers "是"."""
        program = life.program
        self.note("un-tick the agreement box")
        program.click_on(AGREEMENT)
        life.count_event()
        question = self.wait(lambda: self.open_question(program), SCREEN_TIMEOUT,
                             "the question after the un-tick")
        life.count_event()
        return self.answer(life, question, keys=["Return"])

    def live(self, budget):
        """One program's life, of at most budget events; gives whether "是" ended it."""
        streams = (self.events.getstate(), self.answers.getstate())
        recorded, answered = len(self.record), self.answer_counts.copy()
        digested = len(self.digests)
        for _ in range(3):
            life = self.new_life()
            try:
                ended = self.cover_phase(life, budget)
            except CountdownEnded:
                # The same life again: the streams and the record as they were at its start.
                self.events.setstate(streams[0])
                self.answers.setstate(streams[1])
                del self.record[recorded:]
                del self.digests[digested:]
                self.answer_counts = answered.copy()
                self.lives.pop()
                life.program.stop()
                print(f"\nmonkey: the countdown ended program {len(self.lives) + 1}'s cover "
                      "before its events; it is run again", file=sys.stderr)
                continue
            if ended:
                self.end_life(life)
                return life, True
            while life.events < min(budget, life_events()):
                self.event_or_answer(life)
            self.note(f"program {len(self.lives)} at its last event, "
                      f"{life.first_event + life.events} of the run: {self.state(life)}")
            return life, False
        self.fail_with_log("the countdown ended the cover before the monkey's events, three "
                           "times")

    def close_popups(self, program):
        """A popup (the size list, a context menu) has the keyboard: Esc closes only it."""
        session = program.session

        def popups():
            return [w for w in session.find_windows(classname="fokarium") if w != program.window]

        while popups():
            self.note("Esc to a popup")
            session.client.key("Escape")
            self.wait(lambda: not popups(), SCREEN_TIMEOUT, "the popup to close")

    def still_works(self, life):
        """Closes what the monkey left open, then a batch must fill the grid and Esc end it."""
        program = life.program
        session = program.session
        self.close_popups(program)
        # A click in the first cell (the top-left one at every size) takes the focus off the size
        # selector, whose field then shows its item plainly; the read polls past any repaint.
        program.click_on(cell_rect(6, 1))
        if small_text_legible():
            read = []

            def item_shown():
                read.append(size_shown(program))
                return read[-1] if read[-1] in SIZE_ITEMS else None

            try:
                shown = wait_for(item_shown, SCREEN_TIMEOUT, "the size selector's item on screen")
            except TimeoutError as error:
                self.fail_with_log(f"{error}; read {read[-1]!r}")
        else:  # the size is set, rather than read back
            shown = "4x4"
            choose_size(program, shown)
        press_batch_button(program, int(shown[0]))
        self.check_grid(life, "after the last batch")
        session.client.key("Escape")
        self.assertExitsWith(program, 0)
        self.end_life(life)

    def run_monkey(self, events):
        """One run of the monkey; gives its digests."""
        self.begin_run(events)
        began = time.monotonic()
        while self.used < events:
            life, ended = self.live(events - self.used)
            self.used += life.events
            if ended:
                self.note(f"program {len(self.lives)} ended by 是 after {life.events} events")
            else:
                self.still_works(life)
        if not self.answer_counts["Return"]:
            # A press on the enter picture took the first program's cover, with its agreement
            # box, before its events were done: one more program ends by "是".
            for _ in range(3):
                life = self.new_life()
                if cover_up(life.program):
                    break
                self.lives.pop()
                life.program.stop()  # the countdown ended before the un-tick
            self.untick_and_say_yes(life)
            self.end_life(life)
        print(f"\nmonkey: {self.used} events from seed {SEED} in "
              f"{time.monotonic() - began:.0f} s, {len(self.lives)} programs; answers "
              f"{dict(self.answer_counts)}", file=sys.stderr)
        if not measures_memory(self.binary):
            print("  (an AddressSanitizer build: its memory is not bounded here)", file=sys.stderr)
        for index, done in enumerate(self.lives, 1):
            print(f"  program {index}: {done.events} events, resident memory "
                  f"{done.rss_at_mark} kB at event {RSS_FROM_EVENT}, {done.rss_last} kB at "
                  f"its last", file=sys.stderr)
        self.assertGreaterEqual(self.answer_counts["Return"], 1, "no answer 是 in the run")
        return self.digests

    def test_random_real_input_from_a_fixed_seed(self):
        try:
            first = self.run_monkey(EVENTS)
            if EVENTS >= 2 * RSS_FROM_EVENT:
                self.assertGreaterEqual(max(done.events for done in self.lives), RSS_FROM_EVENT,
                                        "no program lived long enough for the memory check")
            repeat = min(REPEAT_EVENTS, EVENTS)
            if repeat:
                second = self.run_monkey(repeat)
                self.assertTrue(second, f"no digest in the second run's {repeat} events")
                compared = [entry for entry in first if entry[0] <= second[-1][0]]
                self.note(f"digests compared: the {len(second)} of the second run's "
                          f"{repeat} events")
                for one, other in zip(compared + [None] * len(second), second):
                    if one is None or one[:2] != other[:2]:
                        self.fail_with_log(
                            "the second run from the same seed gave another state at event "
                            f"{other[0]}: {other[2]!r}, where the first gave "
                            + (f"at event {one[0]}: {one[2]!r}" if one else "none"))
                self.assertEqual(len(compared), len(second), "the first run has more digests")
        except self.failureException as failure:
            raise self.failureException(f"{failure}\nthe whole log: {self.log_path}") from None
        except BaseException:
            print(f"\nmonkey: the whole log: {self.log_path}", file=sys.stderr)
            raise
        finally:
            self.write_log()


if __name__ == "__main__":
    if "--events" in sys.argv:
        at = sys.argv.index("--events")
        EVENTS = int(sys.argv[at + 1])
        del sys.argv[at:at + 2]
    main()
