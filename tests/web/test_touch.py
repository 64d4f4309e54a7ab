#!/usr/bin/python3
"""Fingers on the page, as on a tablet: taps through the browser's touch events (no mouse event
is sent) enter past the cover, fill a batch with "换一批", and open the size selector and choose
a size in its list; each tap counts once.

Usage: test_touch.py --launcher web SITE_FOLDER/index.html
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from harness.actions import choose_size, enter, press_batch_button  # noqa: E402
from harness.form import FIRST_3X3  # noqa: E402
from harness.reading import read_grid  # noqa: E402
from harness.testcase import ProgramTestCase, main  # noqa: E402


class TouchTest(ProgramTestCase):
    def setUp(self):
        self.session.client.fingers = True
        self.addCleanup(setattr, self.session.client, "fingers", False)

    def test_taps_enter_fill_a_batch_and_choose_a_size(self):
        program = self.start()
        enter(program)
        # The run's first batch: one tap, one batch (a tap that also arrived as a click would
        # have filled twice).
        press_batch_button(program, 3)
        self.assertEqual(read_grid(program, 3), FIRST_3X3)
        # The list's choice shows as the grid's size: a batch fills 5 x 5 cells.
        choose_size(program, "5x5")
        press_batch_button(program, 5)
        self.assertEqual(sorted(int(text) for text in read_grid(program, 5)), list(range(1, 26)))


if __name__ == "__main__":
    main()
