#!/usr/bin/python3
"""Writes the web build's face: AR PL UMing CN cut down to the characters that the program and
its page show (every character of the given text files, and printable ASCII), with fontTools.
A character the face lacks is an error, not a blank on the page.

Usage: subset_face.py FACE_COLLECTION OUT.ttf TEXT_FILE...
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "AR PL UMing CN"


def main():
    collection, out, texts = sys.argv[1], sys.argv[2], sys.argv[3:]
    characters = {chr(c) for c in range(0x20, 0x7F)}
    for path in texts:
        with open(path, encoding="utf-8") as text:
            characters |= {c for c in text.read() if c.isprintable() and c != "\ufeff"}
    font_number = next(
        number
        for number in range(8)
        if TTFont(collection, fontNumber=number)["name"].getDebugName(1) == FAMILY)
    options = subset.Options()
    options.font_number = font_number
    options.ignore_missing_unicodes = False
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    # The embedded bitmaps stay: the face draws small sizes from them, as on the desktop.
    options.drop_tables = [t for t in options.drop_tables if t not in ("EBDT", "EBLC", "EBSC")]
    font = subset.load_font(collection, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(characters)))
    subsetter.subset(font)
    font.save(out, reorderTables=True)


if __name__ == "__main__":
    main()
