#!/usr/bin/python3
"""The web build's face holds every character the program shows: each character of the program's
texts, the digits, and the page's own texts; a missing one would draw blank in the page.

Usage: test_face.py FACE.ttf PROGRAM_TEXTS.txt INDEX.html
"""
import sys
import unittest

from fontTools.ttLib import TTFont

ARGS = sys.argv[1:]
del sys.argv[1:]


def characters(path):
    with open(path, encoding="utf-8") as text:
        return {c for c in text.read() if c.isprintable() and not c.isspace()}


class FaceTest(unittest.TestCase):
    def setUp(self):
        self.face = TTFont(ARGS[0])
        self.cmap = self.face.getBestCmap()

    def test_it_is_ar_pl_uming_cn(self):
        self.assertEqual(self.face["name"].getDebugName(1), "AR PL UMing CN")

    def test_holds_every_character_of_the_program_and_its_page(self):
        wanted = characters(ARGS[1]) | characters(ARGS[2]) | set("0123456789x")
        # A few that the program surely shows, so that an empty text file cannot pass.
        self.assertLessEqual(set("换一批已阅读并同意注意力训练"), wanted)
        missing = sorted(c for c in wanted if ord(c) not in self.cmap)
        self.assertEqual(missing, [], "characters the face lacks")

    def test_is_a_subset(self):
        # The whole face holds some 27,000 glyphs; the page should not carry them.
        self.assertLess(len(self.face.getGlyphOrder()), 2000)


if __name__ == "__main__":
    unittest.main()
