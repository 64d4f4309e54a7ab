"""The focus rule in the real window: whichever way the cover goes, typing changes nothing until
the user clicks a cell, no control shows a focus frame, and a turn of the wheel takes the focus
from no one."""

from harness.actions import (WHEEL_DOWN, WHEEL_UP, answer_no_by_escape, enter,
                             press_batch_button, question_window, turn_wheel)
from harness.form import (AGREEMENT, CELL_EDGE, COVER, COVER_BLANK_POINT, ENTER_PICTURE,
                          FIRST_3X3, PREFACE_POINT, SIZE_SELECTOR, cell_rect)
from harness.launchers import small_text_legible
from harness.processes import SCREEN_TIMEOUT
from harness.program import cover_point
from harness.reading import (blinking_caret, cells_inked, cover_shown, focus_blue_pixels, ink_box,
                             read_grid, size_shown)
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


# Wheel turns after a click has put the caret in cell 1: over another cell, and over the size
# selector, where a notch down picks the next size and a notch up from the first size picks
# none; the size shown after the turn.
WHEEL_TURNS = (
    ("cell 9, down", cell_rect(3, 9), WHEEL_DOWN, "3x3"),
    ("cell 9, up", cell_rect(3, 9), WHEEL_UP, "3x3"),
    ("the size selector, down", SIZE_SELECTOR, WHEEL_DOWN, "4x4"),
    ("the size selector, up from the first size", SIZE_SELECTOR, WHEEL_UP, "3x3"),
)
# A digit that picks a size in the selector, Down that picks the next, and End, which picks the
# last size there and puts a cell's caret after its number.
KEYS_AFTER_THE_TURN = ("4", "Down", "End")


class WheelFocusTest(ProgramTestCase):
    def test_a_wheel_turn_leaves_the_focus_in_the_clicked_cell(self):
        for name, rect, button, size in WHEEL_TURNS:
            with self.subTest(turn=name):
                program = self.start()
                enter(program)
                press_batch_button(program, 3)
                inside = cell_rect(3, 1).inset(CELL_EDGE)  # shows "6"
                digit = ink_box(program.capture(inside))
                on_screen = program.rect_on_screen(inside)
                program.session.click(on_screen.left + digit[0] // 2, on_screen.centre[1])
                caret = blinking_caret(program, inside)
                self.assertIsNotNone(caret, "a caret blinks in the clicked cell")
                self.assertLessEqual(caret, digit[0], "before the digit")

                turn_wheel(program, rect, button)
                program.session.key(*KEYS_AFTER_THE_TURN)
                self.assertTrue(program.answers(), "the program handles the keys")
                n = int(size[0])
                if small_text_legible():
                    self.wait(lambda: size_shown(program) == size, SCREEN_TIMEOUT,
                              f"the size {size} shown")
                elif n != 3:  # the field's text is told by the grid laid out anew, empty
                    self.wait(lambda: not any(cells_inked(program, n)), SCREEN_TIMEOUT,
                              f"the {size} grid laid out empty")
                caret = blinking_caret(program, cell_rect(n, 1).inset(CELL_EDGE))
                self.assertIsNotNone(caret, "the caret blinks in the clicked cell still")
                screen = program.session.screenshot()
                if small_text_legible():
                    self.assertEqual(size_shown(program, screen), size, "the keys picked no size")
                if n == 3:
                    self.assertGreaterEqual(caret, digit[2], "End moved the caret after the digit")
                    self.assertEqual(read_grid(program, 3, screen), FIRST_3X3)


if __name__ == "__main__":
    main()
