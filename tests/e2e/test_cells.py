"""The grid cells as a person sees them: bold digits at every size, the text pointer, a blinking
caret after a click, a double-click that selects the number, the selection hidden and the cells'
colours kept while another window is active, and keys that change no text."""

from harness.actions import choose_size, drag, enter, press_batch_button
from harness.form import (CELL_EDGE, COVER_BLANK_POINT, FIRST_3X3, FONT_PIXELS, HIGHLIGHT,
                          HIGHLIGHTED, cell_rect)
from harness.processes import SCREEN_TIMEOUT
from harness.program import cover_point
from harness.reading import (Pointer, blinking_caret, focus_blue_pixels, ink_box, ink_mass,
                             normal_weight_text, read_grid, read_text, text_colours)
from harness.testcase import ProgramTestCase, main, window_manager_only

BOLD_AT_LEAST = 1.25  # ink of a bold digit over the same digit at normal weight


def other_window(session):
    """Another program's window, as the test's own X window in the screen's corner, away from the
    program's; it goes with the session."""
    from Xlib import X
    client = session.client
    window = client.root.create_window(0, 0, 160, 120, 0, X.CopyFromParent, X.InputOutput,
                                       X.CopyFromParent,
                                       background_pixel=client.display.screen().white_pixel)
    window.set_wm_name("another program")
    window.map()
    client.display.sync()
    return window


class BoldDigitsTest(ProgramTestCase):
    def test_digits_are_bold_at_every_size(self):
        program = self.start()
        enter(program)
        for size in (3, 4, 5, 6):
            with self.subTest(size=size):
                if size != 3:
                    choose_size(program, f"{size}x{size}")
                press_batch_button(program, size)
                screen = program.session.screenshot()
                # A black cell with one digit; read back so that the same digit is drawn.
                for k in range(1, size * size + 1):
                    crop = program.capture(cell_rect(size, k).inset(CELL_EDGE), screen)
                    digit = read_text(crop)
                    if k not in HIGHLIGHTED[size] and len(digit) == 1:
                        break
                else:
                    self.fail("no black one-digit cell")
                normal = normal_weight_text(digit, FONT_PIXELS[size])
                ratio = ink_mass(crop) / ink_mass(normal)
                self.assertGreaterEqual(ratio, BOLD_AT_LEAST, f"cell {k} ({digit})")


class CellInputTest(ProgramTestCase):
    def test_pointer_is_the_text_pointer_over_cells_and_the_arrow_over_the_cover(self):
        program = self.start()
        pointer = Pointer(program.session)
        self.addCleanup(pointer.close)
        pointer.move_over(program, COVER_BLANK_POINT)
        self.wait(lambda: Pointer.is_arrow(pointer.image()), SCREEN_TIMEOUT,
                  "the arrow over the cover")
        enter(program)
        for k in (1, 5, 9):
            with self.subTest(cell=k):
                pointer.move_over(program, cell_rect(3, k).centre)
                self.wait(lambda: Pointer.is_text_pointer(pointer.image()),
                          SCREEN_TIMEOUT, f"the text pointer over cell {k}")

    def test_a_clicked_cell_shows_a_blinking_caret_and_keys_change_no_text(self):
        program = self.start()
        session = program.session
        enter(program)
        press_batch_button(program, 3)
        cell = cell_rect(3, 1)  # shows "6"
        inside = cell.inset(CELL_EDGE)
        digit = ink_box(program.capture(inside))
        # A click right of the digit puts the caret after it.
        right_of_digit = (inside.left + (digit[2] + inside.width) // 2, inside.top
                          + inside.height // 2)
        session.click(*cover_point(program, right_of_digit))
        caret = blinking_caret(program, inside)
        self.assertIsNotNone(caret, "a caret blinks in the clicked cell")
        self.assertGreaterEqual(caret, digit[2], "after the digit")

        # Keys that would edit the text; then Home, whose caret move shows they were all handled.
        session.key("1", "2", "a", "BackSpace", "Delete", "ctrl+x", "space", "Return", "Home")
        caret = blinking_caret(program, inside)
        self.assertIsNotNone(caret, "the caret still blinks")
        self.assertLessEqual(caret, digit[0], "Home moved the caret before the digit")
        self.assertEqual(read_grid(program, 3), FIRST_3X3, "no text changed")
        self.assertEqual(text_colours(program, 3),
                         [HIGHLIGHT if k == 5 else (0, 0, 0) for k in range(1, 10)])

    def select_a_number(self):
        """Starts the program, shows the first batch and double-clicks cell 4's "5"; returns the
        program, the cell's inside and how it looked before."""
        program = self.start()
        enter(program)
        press_batch_button(program, 3)
        inside = cell_rect(3, 4).inset(CELL_EDGE)  # shows "5"
        unselected = program.capture(inside)
        self.assertEqual(focus_blue_pixels(unselected), 0)
        x, y = program.rect_on_screen(inside).centre
        program.session.double_click(x, y, interval=0.08)
        self.wait(lambda: focus_blue_pixels(program.capture(inside)) >= 500,
                  SCREEN_TIMEOUT, "the number shown selected")
        return program, inside, unselected

    def test_a_double_click_selects_the_number(self):
        self.select_a_number()

    @window_manager_only("another window takes the activation from the window manager; a page "
                         "has no other window")
    def test_another_active_window_hides_the_selection_and_keeps_the_cells_colours(self):
        program, inside, unselected = self.select_a_number()
        session = program.session
        other = other_window(session)
        session.tool("xdotool", "windowactivate", "--sync", other.id, check=True)
        # Exactly as before the double-click: no selection of any colour (Windows draws an
        # inactive window's in grey), and neither caret nor other colours.
        self.wait(lambda: program.capture(inside) == unselected, SCREEN_TIMEOUT,
                  "the selected cell as it was before, while another window is active")
        screen = session.screenshot()
        self.assertEqual(text_colours(program, 3, screen),
                         [HIGHLIGHT if k == 5 else (0, 0, 0) for k in range(1, 10)],
                         "the digits' colours")
        for k in range(1, 10):
            corner = program.capture(cell_rect(3, k).inset(CELL_EDGE), screen).getpixel((2, 2))
            self.assertEqual(corner, (255, 255, 255), f"cell {k}'s white")

        session.tool("xdotool", "windowactivate", "--sync", program.window, check=True)
        self.wait(lambda: focus_blue_pixels(program.capture(inside)) >= 500, SCREEN_TIMEOUT,
                  "the selection shown again in the active window")

    def test_a_drag_from_off_the_text_line_leaves_the_caret_and_selects_nothing(self):
        program = self.start()
        session = program.session
        enter(program)
        choose_size(program, "6x6")
        press_batch_button(program, 6)
        # A 6 x 6 cell is 90 px, its 60 px font's line 64 px high in the middle, which leaves a
        # strip of 11 px above the line and below it, inside the 2 px edges.
        for k, strip, strip_y in ((1, "above", 6), (2, "below", 83)):
            with self.subTest(strip=strip):
                cell = cell_rect(6, k)
                inside = cell.inset(CELL_EDGE)
                digits = ink_box(program.capture(inside))
                line = program.rect_on_screen(inside)
                right_of_digits = (line.left + (digits[2] + line.width) // 2, line.centre[1])
                session.click(*right_of_digits)
                caret = blinking_caret(program, inside)
                self.assertIsNotNone(caret, "a caret blinks in the clicked cell")
                self.assertGreaterEqual(caret, digits[2], "after the digits")

                # From the strip, right of the digits, across them to their left on the line.
                start = (right_of_digits[0],
                         program.rect_on_screen(cell).top + round(strip_y * program.scale))
                drag(program, start, (line.left + digits[0] // 2, line.centre[1]))
                self.assertTrue(program.answers(), "the program handles the drag")
                caret = blinking_caret(program, inside)
                self.assertIsNotNone(caret, "the caret still blinks")
                self.assertGreaterEqual(caret, digits[2], "the caret stays after the digits")
                self.assertEqual(focus_blue_pixels(program.capture(inside)), 0,
                                 "nothing shown selected")


if __name__ == "__main__":
    main()
