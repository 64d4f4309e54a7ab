"""The focus rule in the real window: whichever way the cover goes, typing changes nothing until
the user clicks a cell, and no control shows a focus frame."""

from harness.actions import answer_no_by_escape, press_batch_button, question_window
from harness.form import (AGREEMENT, COVER, COVER_BLANK_POINT, ENTER_PICTURE, FIRST_3X3,
                          PREFACE_POINT)
from harness.program import cover_point
from harness.reading import cover_shown, focus_blue_pixels, read_grid, size_shown
from harness.testcase import ProgramTestCase, main

# Digits that pick a size in the selector, letters, arrows, space and Return.
KEYS = ("4", "5", "6", "3", "a", "x", "Down", "Up", "Right", "Left", "space", "Return", "6")
COUNTDOWN_BOUND = 25.0  # the cover goes ten seconds after start


def click_point(point):
    return lambda program: program.session.click(*cover_point(program, point))


def answer_agreement_no(program):
    program.click_on(AGREEMENT)
    answer_no_by_escape(program, question_window(program))


# Ways for the cover to go: what the user does while it is shown; then the countdown ends unless
# the picture was pressed.
WAYS = (
    ("nothing", None),
    ("press on the picture", lambda program: program.click_on(ENTER_PICTURE)),
    ("click on the cover's background", click_point(COVER_BLANK_POINT)),
    ("click on the preface label", click_point(PREFACE_POINT)),
    ("agreement box un-ticked, answered no", answer_agreement_no),
)


class FocusRuleTest(ProgramTestCase):
    def test_typing_after_the_cover_changes_nothing(self):
        for name, action in WAYS:
            with self.subTest(way=name):
                program = self.start()
                if action:
                    action(program)
                self.wait(lambda: not cover_shown(program), COUNTDOWN_BOUND, "the cover to go")
                self.assertEqual(focus_blue_pixels(program.capture(COVER)), 0,
                                 "no focus frame")
                program.session.key(*KEYS)
                # The button's click is handled after the keys: a 3 x 3 grid must fill.
                press_batch_button(program, 3)
                screen = program.session.screenshot()
                self.assertEqual(read_grid(program, 3, screen), FIRST_3X3)
                self.assertEqual(size_shown(program, screen), "3x3")
                program.session.key("Escape")
                self.assertExitsWith(program, 0)


if __name__ == "__main__":
    main()
