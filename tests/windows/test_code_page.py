"""The Windows program on a Windows whose system code page is not Chinese, under Wine: a prefix of
code page 1252 (Western European, the Unix locale en_US.UTF-8) with SimSun installed (AR PL UMing
CN, as in every test prefix). SimSun is the default face wherever it is installed, so the cover's
Chinese texts and the cells' bold digits are drawn as in the Chinese prefix (code page 936): the
same crops of the same screen places, the first batch being always the same."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness.actions import enter, press_batch_button  # noqa: E402
from harness.form import (AGREEMENT, CELL_EDGE, FIRST_3X3, FONT_PIXELS, HIGHLIGHTED,  # noqa: E402
                          PREFACE, cell_rect)
from harness.processes import START_TIMEOUT, wait_for  # noqa: E402
from harness.reading import (cover_shown, has_ink, ink_mass, normal_weight_text,  # noqa: E402
                             read_text)
from harness.testcase import ProgramTestCase, main  # noqa: E402
from harness.wine import WESTERN_LOCALE, WINE_LOCALE, wine_prefix  # noqa: E402
from harness.xsession import XSession  # noqa: E402

COVER_TEXTS = {"the preface": PREFACE, "the agreement": AGREEMENT}
BOLD_AT_LEAST = 1.25  # ink of a bold digit over the same digit at normal weight (test_cells.py)
# The mean difference of two crops' grey levels, out of 255, that still counts as the same
# drawing: a few anti-aliased edge pixels. Another face or weight moves whole strokes.
SAME_DRAWING = 1.0


def mean_difference(first, second):
    from PIL import ImageChops, ImageStat
    if first.size != second.size:
        return 255.0
    return ImageStat.Stat(ImageChops.difference(first.convert("L"),
                                                second.convert("L"))).mean[0]


class Run:
    """The program once in a prefix of a locale: the prefix's code page, the cover's texts, and
    the cells of the first batch."""

    def __init__(self, locale):
        with XSession() as session:
            self.code_page = wine_prefix(session, locale).code_page()
            session.client.move(0, 0)  # no control hovered
            program = session.start_program(ProgramTestCase.binary)
            try:
                program.wait_window()
                wait_for(lambda: cover_shown(program), START_TIMEOUT, "the cover to be painted")
                screen = session.screenshot()
                self.cover_texts = {name: program.capture(rect, screen)
                                    for name, rect in COVER_TEXTS.items()}
                enter(program)
                press_batch_button(program, 3)
                screen = session.screenshot()
                self.cells = [program.capture(cell_rect(3, k).inset(CELL_EDGE), screen)
                              for k in range(1, 10)]
            finally:
                program.stop()


class CodePage1252(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.western = Run(WESTERN_LOCALE)
        cls.chinese = Run(WINE_LOCALE)

    def test_the_prefixes_have_the_code_pages_1252_and_936(self):
        self.assertEqual((self.western.code_page, self.chinese.code_page), ("1252", "936"))

    def test_the_first_batch_is_shown(self):
        self.assertEqual([read_text(cell) for cell in self.western.cells], FIRST_3X3)

    def test_the_digits_are_drawn_as_under_code_page_936(self):
        for k, (western, chinese) in enumerate(zip(self.western.cells, self.chinese.cells), 1):
            with self.subTest(cell=k, digit=FIRST_3X3[k - 1]):
                self.assertLessEqual(mean_difference(western, chinese), SAME_DRAWING)

    def test_the_digits_are_bold(self):
        for k, cell in enumerate(self.western.cells, 1):
            if k in HIGHLIGHTED[3]:
                continue  # green, not black: less ink for the same strokes
            digit = FIRST_3X3[k - 1]
            with self.subTest(cell=k, digit=digit):
                normal = normal_weight_text(digit, FONT_PIXELS[3])
                self.assertGreaterEqual(ink_mass(cell) / ink_mass(normal), BOLD_AT_LEAST)

    def test_the_covers_chinese_texts_are_drawn_as_under_code_page_936(self):
        for name, text in self.western.cover_texts.items():
            with self.subTest(text=name):
                self.assertTrue(has_ink(text), "drawn at all")
                self.assertLessEqual(mean_difference(text, self.chinese.cover_texts[name]),
                                     SAME_DRAWING)


if __name__ == "__main__":
    main()
