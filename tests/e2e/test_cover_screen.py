"""What only the real window shows of the cover: clicks on the controls beneath it do nothing, the
countdown leaves no trace of its old text, and the logo hides again on the base label."""

from harness.actions import enter, press_batch_button
from harness.form import (BASE_LABEL_POINT, BATCH_BUTTON, COUNTDOWN, ENTER_PICTURE, FIRST_3X3,
                          SIZE_SELECTOR, cell_rect)
from harness.processes import SCREEN_TIMEOUT
from harness.program import cover_point
from harness.reading import (cells_inked, countdown_value, cover_shown, ink_box, is_ink, is_red,
                             is_white, logo_and_signature_hidden_on_the_cover, logo_shown,
                             normal_weight_text, read_grid, signature_shown, size_shown)
from harness.testcase import ProgramTestCase, main

COUNTDOWN_PIXELS = 29  # the countdown's character height


class CoverScreenTest(ProgramTestCase):
    def test_clicks_where_the_controls_lie_beneath_the_cover_change_nothing(self):
        program = self.start()
        for rect in (BATCH_BUTTON, SIZE_SELECTOR, *(cell_rect(3, k) for k in range(1, 10))):
            program.click_on(rect)
        self.assertTrue(cover_shown(program), "the clicks fell on the cover")
        enter(program)
        screen = program.session.screenshot()
        self.assertEqual(cells_inked(program, 3, screen), [False] * 9, "an empty grid")
        self.assertEqual(size_shown(program, screen), "3x3")
        press_batch_button(program, 3)
        self.assertEqual(read_grid(program, 3), FIRST_3X3, "the first batch")

    def test_the_countdown_shows_only_its_new_text(self):
        program = self.start()

        def one_digit_on_screen():
            screen = program.session.screenshot()
            value = countdown_value(program, screen)
            return (value, program.capture(COUNTDOWN, screen)) if value in range(1, 10) else None

        # Once "10" has become a one-digit number, no ink of "1" or "0" stays: the red ink is one
        # digit, centred in the 40 px label.
        value, shot = self.wait(one_digit_on_screen, SCREEN_TIMEOUT, "one digit")
        left, top, right, bottom = ink_box(shot, is_red)
        digit = ink_box(normal_weight_text(str(value), COUNTDOWN_PIXELS),
                        is_ink)
        self.assertLessEqual(right - left, (digit[2] - digit[0]) * 1.5, f"only {value}")
        self.assertLessEqual(abs((left + right) / 2 - COUNTDOWN.width / 2), 3, "centred")
        any_ink = ink_box(shot, lambda p: not is_white(p))
        self.assertLessEqual(max(left - any_ink[0], top - any_ink[1], any_ink[2] - right,
                                 any_ink[3] - bottom), 2, "nothing but the digit's edges")

    def test_moving_from_the_picture_to_the_base_label_hides_logo_and_signature(self):
        program = self.start()
        session = program.session
        self.assertFalse(logo_shown(program) or signature_shown(program))
        session.move(*cover_point(program, ENTER_PICTURE.centre))
        self.wait(lambda: logo_shown(program) and signature_shown(program),
                  SCREEN_TIMEOUT, "the logo and the signature")
        session.move(*cover_point(program, BASE_LABEL_POINT))
        self.wait(lambda: logo_and_signature_hidden_on_the_cover(program),
                  SCREEN_TIMEOUT, "the logo and the signature to hide on the cover")


if __name__ == "__main__":
    main()
