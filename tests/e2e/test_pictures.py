"""The pictures on a real X server: the fingerprint animates, also while the window is frozen after
a press on it, and rests while it cannot be seen; the window's icon holds the number grid; the
pointer over the fingerprint is the yellow hand with its hot spot at the fingertip, the default
arrow elsewhere.

Usage: test_pictures.py PROGRAM
"""

import os
import time

from harness.actions import enter
from harness.form import COUNTDOWN, ENTER_PICTURE, Rect
from harness.launchers import foreign_wakeups, window_icon
from harness.processes import SCREEN_TIMEOUT, START_TIMEOUT, wait_for
from harness.reading import Pointer, is_red, is_white
from harness.testcase import (ProgramTestCase, main, process_only,
                              window_manager_only)


def is_yellow(pixel):
    r, g, b = pixel[:3]
    return r > 200 and g > 190 and b < 90


# How the program keeps still while nothing of it moves on screen: the kernel's count of the times
# it put one of the program's threads on a core (a thread that waits in a sleep, or for an event,
# is not counted until it wakes). Only the countdown's timer, ticking once a second on the GUI
# thread, wakes it then, and the platform's own wakeups (Wine's: launchers.foreign_wakeups); the
# animating fingerprint wakes it some hundred times a second natively.
IDLE_WINDOW = 3.0  # seconds


def idle_wakeups_bound(seconds):
    """The most wakeups of a resting program over the seconds: the countdown's ticks twice over,
    two more, and the platform's own."""
    return 2 * seconds + 2 + foreign_wakeups() * seconds


def wakeups(pid):
    """Each thread's voluntary and involuntary context switches so far, by thread id."""
    counts = {}
    for thread in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{thread}/status") as status:
                counts[thread] = sum(int(line.split()[1]) for line in status
                                     if line.split(":")[0].endswith("ctxt_switches"))
        except (FileNotFoundError, ProcessLookupError):
            pass  # the thread has ended meanwhile
    return counts


def wakeups_over(pid, seconds):
    """How often the program's threads woke over the next seconds, summed."""
    before = wakeups(pid)
    time.sleep(seconds)
    after = wakeups(pid)
    return sum(count - before[thread] for thread, count in after.items() if thread in before)


# A look this short sees the animation's frames by the dozen, the countdown's tick at most once.
REST_LOOK = 0.25  # seconds


def at_rest(pid, looks):
    """Whether the program's threads stay asleep for a short look, but for a timer tick and the
    platform's own wakeups; each look's count is added to looks."""
    looks.append(wakeups_over(pid, REST_LOOK))
    return looks[-1] <= 2 + foreign_wakeups() * REST_LOOK


# The fingerprint's cycle: 37 frames (the grey print, 2 held, 26 colouring steps, 8 held) of
# 40 ms each.
CYCLE = 37 * 0.040


def red_in(raw):
    """Whether raw 32-bit BGRx pixels from the server hold the countdown's red."""
    return any(raw[i + 2] >= 200 and raw[i + 1] <= 90 and raw[i] <= 90
               for i in range(0, len(raw), 4))


class PicturesTest(ProgramTestCase):
    def test_fingerprint_animates_also_during_the_freeze_after_a_press(self):
        program = self.start()
        # Straight X requests: fast enough to look many times into the half-second freeze that
        # follows a press, also on a slow machine, and to be done before the countdown ends.
        client = program.session.client
        fingerprint = program.rect_on_screen(ENTER_PICTURE)
        countdown = program.rect_on_screen(COUNTDOWN)
        frames = set()

        def three_frames():
            frames.add(client.grab(fingerprint))
            return len(frames) >= 3

        self.wait(three_frames, SCREEN_TIMEOUT, "the fingerprint's colouring to move")

        # The press freezes the window for half a second, then the cover goes. A look counts
        # while the countdown, grabbed just after it, still shows: the cover was up.
        client.move(*fingerprint.centre)
        self.assertTrue(red_in(client.grab(countdown)), "the cover is up at the press")
        client.buttons(("press", 1))
        self.addCleanup(client.buttons, ("release", 1))
        during = []
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            frame = client.grab(fingerprint)
            if not red_in(client.grab(countdown)):
                break
            during.append(frame)
        self.assertFalse(red_in(client.grab(countdown)), "the cover went after the press")
        # Still stretches of the animation last at most 360 ms, less than the freeze.
        self.assertGreaterEqual(len(set(during)), 2, "the fingerprint goes on during the freeze")

    def test_fingerprint_keeps_the_pace_of_its_frames_on_the_real_clock(self):
        """One cycle of the fingerprint takes its frames' delays summed. The picture that stays
        longest, the whole print coloured, comes back once a cycle: the time between its first
        and its last arrival, over the cycles the cover shows, gives the cycle. A look's delay
        touches only the two ends, so a loaded machine keeps within the bounds, and a frame
        drawn 15 ms late each time (a third slower) does not."""
        program = self.start()
        client = program.session.client
        fingerprint = program.rect_on_screen(ENTER_PICTURE)
        countdown = program.rect_on_screen(COUNTDOWN)
        changes = []  # (time, picture) at each change of the picture seen
        while red_in(client.grab(countdown)):
            picture, now = client.grab(fingerprint), time.monotonic()
            if not changes or changes[-1][1] != picture:
                changes.append((now, picture))
        held = {}
        for (start, picture), (end, _) in zip(changes, changes[1:]):
            held[picture] = held.get(picture, 0.0) + end - start
        longest = max(held, key=held.get)
        arrivals = [start for start, picture in changes if picture == longest]
        self.assertGreaterEqual(len(arrivals), 3, "too few cycles seen before the countdown ended")
        cycle = (arrivals[-1] - arrivals[0]) / (len(arrivals) - 1)
        print(f"cycles of {cycle:.3f} s over {len(arrivals)} arrivals")
        self.assertGreaterEqual(cycle, CYCLE * 0.9, f"cycles of {cycle:.3f} s")
        self.assertLessEqual(cycle, CYCLE * 1.2, f"cycles of {cycle:.3f} s")

    @window_manager_only("minimizing is the window manager's; a page's window has no minimize")
    def test_fingerprint_animates_again_after_minimize_and_restore(self):
        """Minimized, the window hides the fingerprint, which goes on in time without drawing;
        restored, it moves on screen again. This needs the cover up throughout: a machine so slow
        that the countdown ends first is given a new start."""
        for _ in range(3):
            program = self.start()
            session, client = program.session, program.session.client
            fingerprint = program.rect_on_screen(ENTER_PICTURE)
            countdown = program.rect_on_screen(COUNTDOWN)
            frame = session.frame_rect(program.window)

            def moves():
                """Whether the fingerprint shows three different pictures while the cover is
                up; None once the countdown has ended."""
                seen = set()
                while red_in(client.grab(countdown)):
                    seen.add(client.grab(fingerprint))
                    if len(seen) >= 3:
                        return True
                return None

            if not moves():
                program.stop()
                continue
            session.tool("xdotool", "windowminimize", program.window, check=True)
            self.wait(lambda: "Iconic" in session.tool("xprop", "-id", program.window, "WM_STATE"),
                      SCREEN_TIMEOUT, "the window minimized")
            session.tool("xdotool", "windowactivate", program.window)
            self.wait(lambda: session.frame_rect(program.window) == frame, SCREEN_TIMEOUT,
                      f"the window restored at {frame}")
            # Mapped again, the window is painted on the expose that follows, a moment later.
            try:
                wait_for(lambda: red_in(client.grab(countdown)), SCREEN_TIMEOUT,
                         "the restored cover painted", interval=0.01)
            except TimeoutError:
                program.stop()  # the countdown ended before the window came back
                continue
            moved = moves()
            if moved is not None:
                return
            program.stop()  # the countdown ended before the look
        self.fail("the fingerprint did not move again before the countdown ended, three times")

    def test_window_icon_holds_the_number_grid(self):
        program = self.start()
        width, height, argb = self.wait(lambda: window_icon(program.session, program.window),
                                        START_TIMEOUT, "the window's icon")
        self.assertEqual((width, height), (32, 32))
        rgb = [((p >> 16) & 255, (p >> 8) & 255, p & 255) for p in argb]
        self.assertGreater(sum(1 for p in rgb if is_red(p)), 40, "the grid's red lines")
        self.assertGreater(sum(1 for p in rgb if is_white(p) or min(p) > 240), 200,
                           "the near-white cells")
        self.assertTrue(all(p >> 24 == 255 for p in argb), "fully opaque")

    def test_pointer_is_the_hand_over_the_fingerprint_only(self):
        program = self.start()
        pointer = Pointer(program.session)
        self.addCleanup(pointer.close)

        def pointer_at(rect):
            program.session.move(*program.rect_on_screen(rect).centre)
            return pointer.image()

        def is_hand(cursor):
            return (not isinstance(cursor, str)
                    and (cursor.width, cursor.height, cursor.xhot, cursor.yhot) == (32, 32, 6, 0))

        cursor = self.wait(lambda: (lambda c: c if is_hand(c) else None)(
            pointer_at(ENTER_PICTURE)), START_TIMEOUT, "the hand pointer")
        argb = list(cursor.cursor_image)
        rgb = [((p >> 16) & 255, (p >> 8) & 255, p & 255) for p in argb]
        self.assertGreater(sum(1 for p in rgb if is_yellow(p)), 60, "a yellow hand")
        # The hand points upwards and the hot spot is its fingertip: from the hot spot down, the
        # raised finger is ink for a dozen rows.
        finger = [argb[y * cursor.width + cursor.xhot] >> 24 for y in range(cursor.yhot, 12)]
        self.assertTrue(all(alpha >= 128 for alpha in finger), f"the raised finger: {finger}")
        self.wait(lambda: not is_hand(pointer_at(Rect(40, 300, 10, 10))), START_TIMEOUT,
                  "the default pointer over the rest of the cover")

    @process_only("the count is of the program's process")
    def test_fingerprint_rests_while_it_cannot_be_seen(self):
        """Once the cover has gone, or while the window is minimized, the animation's thread
        sleeps: the program wakes no more than its countdown's timer does. First the same count
        is taken while the fingerprint animates, to show that it sees the animation."""

        def minimize(program):
            session = program.session
            session.tool("xdotool", "windowminimize", program.window, check=True)
            self.wait(lambda: "Iconic" in session.tool("xprop", "-id", program.window, "WM_STATE"),
                      SCREEN_TIMEOUT, "the window minimized")

        for name, hide in (("the cover has gone", enter), ("the window is minimized", minimize)):
            with self.subTest(name):
                program = self.start()
                bound = idle_wakeups_bound(IDLE_WINDOW)
                animating = wakeups_over(program.pid, IDLE_WINDOW)
                self.assertGreater(animating, 2 * bound, "wakeups while animating")
                hide(program)
                # The pointer leaves the window, as a user's goes on elsewhere: Wine looks at a
                # pointer over its window dozens of times a second. A frame under way when the
                # picture went may still end: the count starts once the program is at rest.
                program.session.client.move(0, 0)
                looks = []
                try:
                    wait_for(lambda: at_rest(program.pid, looks), SCREEN_TIMEOUT,
                             f"the program at rest while {name}")
                except TimeoutError as error:
                    self.fail(f"{error}; wakeups in the last looks of {REST_LOOK} s: {looks[-5:]}"
                              f" ({animating} in {IDLE_WINDOW:.0f} s while animating)")
                hidden = wakeups_over(program.pid, IDLE_WINDOW)
                self.assertLessEqual(hidden, bound,
                                     f"wakeups in {IDLE_WINDOW:.0f} s while {name} "
                                     f"({animating} while animating)")
                program.stop()


if __name__ == "__main__":
    main()
