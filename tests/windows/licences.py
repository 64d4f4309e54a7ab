"""The licence texts and the source notice that every Windows download carries, in its folder
licenses (the installer's and the portable zip's)."""

# The copyright line of the LICENSE file, which the version resources of the program file and of
# the installer carry.
COPYRIGHT = "Copyright (c) 2026 The Fokarium developers"

LICENCES = frozenset({"LICENSE.txt", "LGPL-3.0.txt", "GPL-3.0.txt", "Qt.copyright.txt",
                      "libpng.copyright.txt", "giflib.copyright.txt", "zlib.copyright.txt",
                      "mingw-w64.copyright.txt", "gcc.copyright.txt", "SOURCE.txt"})
