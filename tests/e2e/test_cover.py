"""The cover: its countdown, the enter picture and the agreement question (its answer "是" is
among the ways out in test_window.py)."""

import time

from harness.actions import click_answer, untick_for_the_question
from harness.form import BATCH_BUTTON, CELL_EDGE, COUNTDOWN, ENTER_PICTURE, QUESTION_NAME, cell_rect
from harness.launchers import restack_question
from harness.processes import SCREEN_TIMEOUT
from harness.reading import (agreement_ticked, caption_ink, countdown_value, cover_up, has_ink,
                             is_red, is_white, luminance, read_grid, read_text, size_shown)
from harness.testcase import ProgramTestCase, main, window_manager_only


class CountdownTest(ProgramTestCase):
    def test_cover_goes_after_ten_seconds_and_shows_the_empty_grid(self):
        program = self.start()
        shown_at = time.monotonic()
        # Straight X reads of the countdown see every number even on a loaded machine; the
        # numbers are read afterwards, from each different picture.
        client = program.session.client
        countdown = program.rect_on_screen(COUNTDOWN)
        pictures = []

        def cover_gone():
            picture = client.grab_image(countdown)
            if not has_ink(picture, keep=is_red):
                return True
            if not pictures or picture.tobytes() != pictures[-1].tobytes():
                pictures.append(picture)
            return False

        self.wait(cover_gone, 30.0, "the countdown to end")
        gone_at = time.monotonic()
        # The ticks are a second apart; the tenth one comes ten seconds after the window was
        # built, which lies between the program's start and its window showing.
        self.assertGreaterEqual(gone_at - program.started, 8.5)
        self.assertLessEqual(gone_at - shown_at, 14.0)
        seen = []
        for picture in pictures:
            text = read_text(picture, keep=is_red)
            if text and (not seen or seen[-1] != int(text)):  # none while a number is drawn
                seen.append(int(text))
        self.assertEqual(seen, sorted(seen, reverse=True), "the countdown only goes down")
        self.assertTrue(set(seen) <= set(range(1, 11)), seen)
        self.assertGreaterEqual(len(set(seen)), 5, seen)

        screen = program.session.screenshot()
        self.assertEqual(read_grid(program, 3, screen), [""] * 9)
        for k in range(1, 10):
            cell = program.capture(cell_rect(3, k), screen)
            with self.subTest(cell=k):
                inside = cell.crop((CELL_EDGE, CELL_EDGE,
                                    cell.width - CELL_EDGE,
                                    cell.height - CELL_EDGE))
                self.assertTrue(all(map(is_white, inside.getdata())), "white, no digit")
                edge = [cell.getpixel((0, y)) for y in range(cell.height)]
                self.assertTrue(all(luminance(p) < 240 for p in edge), "sunken edge")
        self.assertEqual(size_shown(program, screen), "3x3")
        caption = program.capture(BATCH_BUTTON.inset(6), screen)
        self.assertTrue(has_ink(caption, keep=caption_ink), "the button's caption")


# The pause after a press on the enter picture is half a second. A trial brackets it between the
# start of the last look that still saw the cover and the end of the first that saw it gone; load
# only widens a bracket, so the narrowest of a few is the best estimate. Its middle is held to
# bounds that a pause of 0.4 s or of 0.75 s breaks; a bracket wider than looks need on a loaded
# machine tells nothing, and fails the test rather than passing it.
PAUSE_LOWER_BOUND = 0.44
PAUSE_UPPER_BOUND = 0.66
WIDEST_BRACKET = 0.2
PAUSE_TRIALS = 5
# How long a look for a cover that should stay up lasts: the pause five times over, so that a
# press taken for a left one on a slow machine would hide the cover within it.
STAYS_UP_LOOK = 2.5
# The countdown may end the cover by itself from about nine seconds after the start on.
COUNTDOWN_MAY_END = 8.5


class EnterTest(ProgramTestCase):
    def pause_after_a_left_press(self):
        """Starts the program and presses the left button on the enter picture; gives the pause's
        bracket (seconds after the press), or None when no look after the press saw the cover."""
        program = self.start()
        client = program.session.client
        client.move(*program.rect_on_screen(ENTER_PICTURE).centre)
        last_seen_up = None
        try:
            client.buttons(("press", 1))
            pressed = time.monotonic()
            while True:
                look = time.monotonic() - pressed
                self.assertLess(look, SCREEN_TIMEOUT, "the cover stays after the press")
                if not cover_up(program):
                    break
                last_seen_up = look
            seen_gone = time.monotonic() - pressed
        finally:
            client.buttons(("release", 1))  # the cover goes on the press; the next trial presses
        program.stop()
        return None if last_seen_up is None else (last_seen_up, seen_gone)

    def test_press_on_enter_picture_hides_cover_half_a_second_later(self):
        trials = [self.pause_after_a_left_press() for _ in range(PAUSE_TRIALS)]
        brackets = sorted((trial for trial in trials if trial), key=lambda b: b[1] - b[0])
        report = ", ".join(f"{up:.2f}-{gone:.2f}" for up, gone in brackets)
        self.assertTrue(brackets, "no trial saw the cover after the press")
        up, gone = brackets[0]
        self.assertLessEqual(gone - up, WIDEST_BRACKET, f"looks too slow to time it: {report}")
        middle = (up + gone) / 2
        self.assertGreaterEqual(middle, PAUSE_LOWER_BOUND, f"the cover went early: {report}")
        self.assertLessEqual(middle, PAUSE_UPPER_BOUND, f"the cover went late: {report}")
        print(f"the cover up, then gone, s after the press: {report}")

    def test_other_buttons_on_the_enter_picture_leave_the_cover(self):
        """Only the left button enters: the middle and the right one, pressed and released on the
        picture, leave the cover up; a left press then still enters."""
        for _ in range(3):
            program = self.start()
            client = program.session.client
            point = program.rect_on_screen(ENTER_PICTURE).centre
            stayed = True
            for button in (2, 3):
                client.buttons(("move", *point), ("press", button), ("release", button))
                self.assertTrue(program.answers() and program.answers(), "the program answers")
                watch_until = time.monotonic() + STAYS_UP_LOOK
                while stayed and time.monotonic() < watch_until:
                    stayed = cover_up(program)
                if not stayed:
                    break
            if stayed:
                client.buttons(("press", 1), ("release", 1))
                self.wait(lambda: not cover_up(program), SCREEN_TIMEOUT, "a left press to enter")
                return
            since_start = time.monotonic() - program.started
            if since_start < COUNTDOWN_MAY_END:
                self.fail(f"the cover went after a press of button {button}, "
                          f"{since_start:.1f} s after the start")
            program.stop()  # the countdown ended first, on a slow machine
        self.fail("the countdown ended before the presses were done, three times")


def taskbar_lists(session, window):
    """Whether a taskbar shows the window as a button of its own: an ordinary window or a dialog
    (not a tool window's "utility"), no transient of another window, and not asking to be skipped
    (Wine asks so for an owned or tool window, which Windows' taskbar leaves out)."""
    kind = (session.property(window, "_NET_WM_WINDOW_TYPE") or "").split(",")[0].strip()
    state = session.property(window, "_NET_WM_STATE") or ""
    return (kind in ("", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG")
            and session.property(window, "WM_TRANSIENT_FOR") is None
            and "_NET_WM_STATE_SKIP_TASKBAR" not in state)


class AgreementTest(ProgramTestCase):
    def start_and_untick(self):
        try:
            return untick_for_the_question(self.start)
        except (AssertionError, TimeoutError) as error:
            self.fail(str(error))

    def assertAnsweredNo(self, program, question):
        session = program.session
        self.wait(lambda: question not in session.find_windows(QUESTION_NAME), SCREEN_TIMEOUT,
                  "the question to close")
        self.wait(lambda: agreement_ticked(program), SCREEN_TIMEOUT, "the tick back")
        self.assertTrue(program.running())

    def test_no_keeps_the_program_and_the_countdown_waits_for_the_answer(self):
        program, question = self.start_and_untick()
        self.wait(lambda: not agreement_ticked(program), SCREEN_TIMEOUT,
                  "the box to show no tick")
        stopped_at = countdown_value(program)
        deadline = time.monotonic() + 2.5
        while time.monotonic() < deadline:
            self.assertEqual(countdown_value(program), stopped_at, "countdown stopped")
        click_answer(program, question, "否")
        self.assertAnsweredNo(program, question)
        self.wait(lambda: (countdown_value(program) or 99) < stopped_at, 5.0,
                  "the countdown to go on")

    def test_the_window_takes_no_input_while_the_question_is_open(self):
        """A press on the enter picture while the question is open does nothing: the cover stays
        up while the question is there, and after the answer "否"."""
        program, question = self.start_and_untick()
        client = program.session.client
        client.buttons(("move", *program.rect_on_screen(ENTER_PICTURE).centre), ("press", 1),
                       ("release", 1))
        watch_until = time.monotonic() + STAYS_UP_LOOK
        while time.monotonic() < watch_until:
            self.assertTrue(cover_up(program), "the cover went while the question was open")
        self.assertIn(question, program.session.find_windows(QUESTION_NAME))
        restack_question(program.session, question)
        click_answer(program, question, "否")
        self.assertAnsweredNo(program, question)
        self.assertTrue(cover_up(program), "the cover is still up")

    def test_escape_answers_no(self):
        program, question = self.start_and_untick()
        program.session.key("Escape")
        self.assertAnsweredNo(program, question)

    @window_manager_only("a page has no taskbar")
    def test_the_question_has_a_taskbar_button_of_its_own(self):
        program, question = self.start_and_untick()
        self.assertTrue(taskbar_lists(program.session, program.window), "the window")
        self.assertTrue(taskbar_lists(program.session, question), "the question")
        program.session.key("Escape")
        self.assertAnsweredNo(program, question)


if __name__ == "__main__":
    main()
