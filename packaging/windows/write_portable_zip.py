"""Writes the portable download: a zip of one folder holding the program and its licence texts,
the same bytes from the same inputs (entries in name order, one fixed time, fixed attributes).

Usage: write_portable_zip.py OUTPUT.zip FOLDER NAME=PATH...
"""

import sys
import zipfile

FIXED_TIME = (1980, 1, 1, 0, 0, 0)  # the earliest a zip can hold: no build time in the bytes


def main():
    output, folder, entries = sys.argv[1], sys.argv[2], sys.argv[3:]
    files = sorted(entry.split("=", 1) for entry in entries)
    with zipfile.ZipFile(output, "w") as archive:
        for name, path in files:
            info = zipfile.ZipInfo(f"{folder}/{name}", FIXED_TIME)
            info.create_system = 0  # written as on Windows: no Unix owner or mode
            info.external_attr = 0x20  # the archive bit, as Explorer sets it
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as stream:
                archive.writestr(info, stream.read(), compresslevel=9)


if __name__ == "__main__":
    main()
