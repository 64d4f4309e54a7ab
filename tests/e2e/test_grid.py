"""The grid under the cover: batches of numbers and the sizes, read back from the screen."""

from harness.actions import choose_size, enter, press_batch_button
from harness.form import FIRST_3X3, HIGHLIGHT, HIGHLIGHTED
from harness.launchers import small_text_legible
from harness.processes import SCREEN_TIMEOUT
from harness.reading import cells_inked, read_grid, size_shown, text_colours
from harness.testcase import ProgramTestCase, main

# Every run draws from the same generator state, so the first batches are always these.
SECOND_3X3 = ["8", "6", "9", "4", "1", "7", "5", "3", "2"]
FIRST_4X4 = ["10", "4", "15", "5", "2", "13", "7", "3", "1", "12", "8", "14", "9", "16", "11",
             "6"]
# A change of size neither resets the generator nor draws from it. Worked out apart from the
# program, from the generator's rule: the 4 x 4 batch after the two 3 x 3 ones, and the 3 x 3
# batch after a 6 x 6 one.
THIRD_BATCH_AT_4X4 = ["12", "7", "16", "4", "11", "14", "10", "9", "6", "5", "13", "15", "3", "1",
                      "8", "2"]
AFTER_6X6_AT_3X3 = ["1", "9", "2", "4", "3", "7", "8", "6", "5"]
BLACK = (0, 0, 0)


def expected_colours(size):
    return [HIGHLIGHT if k in HIGHLIGHTED[size] else BLACK for k in range(1, size * size + 1)]


class GridTest(ProgramTestCase):
    def assertEmptyGrid(self, program, size):
        self.wait(lambda: not any(cells_inked(program, size)), SCREEN_TIMEOUT,
                  f"the {size}x{size} cells to be empty")

    def test_batches_then_a_change_of_size(self):
        program = self.start()
        enter(program)
        press_batch_button(program, 3)
        self.assertEqual(read_grid(program, 3), FIRST_3X3)
        self.assertEqual(text_colours(program, 3), expected_colours(3))
        press_batch_button(program, 3)
        self.assertEqual(read_grid(program, 3), SECOND_3X3)

        choose_size(program, "4x4")
        if small_text_legible():
            self.wait(lambda: size_shown(program) == "4x4", SCREEN_TIMEOUT,
                      "the field to show 4x4")
        self.assertEmptyGrid(program, 4)
        self.assertEqual(read_grid(program, 4), [""] * 16)
        press_batch_button(program, 4)
        self.assertEqual(read_grid(program, 4), THIRD_BATCH_AT_4X4)
        self.assertEqual(text_colours(program, 4), expected_colours(4))

        # Picking the size already shown lays the grid out again, empty.
        choose_size(program, "4x4")
        self.assertEmptyGrid(program, 4)

    def test_first_batch_at_4x4(self):
        program = self.start()
        enter(program)
        choose_size(program, "4x4")
        press_batch_button(program, 4)
        self.assertEqual(read_grid(program, 4), FIRST_4X4)

    def test_smaller_size_and_back_show_no_old_numbers(self):
        program = self.start()
        enter(program)
        choose_size(program, "6x6")
        press_batch_button(program, 6)
        self.assertEqual(text_colours(program, 6), expected_colours(6))
        choose_size(program, "3x3")
        self.assertEmptyGrid(program, 3)
        press_batch_button(program, 3)
        self.assertEqual(read_grid(program, 3), AFTER_6X6_AT_3X3)
        self.assertEqual(text_colours(program, 3), expected_colours(3))
        choose_size(program, "6x6")
        self.assertEmptyGrid(program, 6)


if __name__ == "__main__":
    main()
