"""The Windows program file as a user receives it: one file that runs on a clean Windows with
nothing installed (it imports only DLLs that Windows itself has), a GUI program for x86-64 of at
most 15 MB, with the number-grid icon as its own icon, its version resource, its manifest, and no
time stamps, so that the same commit gives the same bytes.

Usage: test_program_file.py fokarium.exe icon.ico
"""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness.processes import missing  # noqa: E402
from harness.wine import wine_prefix  # noqa: E402
from harness.xsession import XSession  # noqa: E402

PROGRAM = ICON_FILE = None
MAX_SIZE = 15_000_000  # bytes: at most 15 MB
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


def pe():
    try:
        import pefile
    except ImportError:
        missing("python3-pefile")
    return pefile.PE(PROGRAM)


def resources(image, kind):
    """{id: bytes} of the resources of one type (first language of each)."""
    found = {}
    for entry in image.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != kind:
            continue
        for named in entry.directory.entries:
            language = named.directory.entries[0]
            found[named.id] = image.get_data(language.data.struct.OffsetToData,
                                             language.data.struct.Size)
    return found


class ProgramFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.image = pe()

    def test_is_a_gui_program_for_x86_64_of_at_most_15_mb(self):
        self.assertEqual(self.image.FILE_HEADER.Machine, 0x8664)
        self.assertEqual(self.image.OPTIONAL_HEADER.Subsystem, 2)  # the Windows GUI
        self.assertLessEqual(os.path.getsize(PROGRAM), MAX_SIZE)

    def test_imports_only_dlls_that_windows_itself_has(self):
        # A fresh Wine prefix holds Windows' own DLLs and nothing else: no Qt, no libstdc++, no
        # libgcc, no winpthread, no zlib or libpng.
        with XSession(window_manager=False) as session:
            system = os.path.join(wine_prefix(session).path, "drive_c", "windows", "system32")
            present = {name.lower() for name in os.listdir(system)}
        imported = [entry.dll.decode().lower() for entry in self.image.DIRECTORY_ENTRY_IMPORT]
        self.assertIn("kernel32.dll", imported)
        # api-ms-win-* names are API sets: contracts of Windows itself (8 and later), which its
        # loader maps to its own DLLs; they are no files to ship.
        self.assertEqual([dll for dll in imported
                          if dll not in present and not dll.startswith("api-ms-win-")], [])

    def test_has_no_time_stamps(self):
        self.assertEqual(self.image.FILE_HEADER.TimeDateStamp, 0)
        self.assertEqual(self.image.DIRECTORY_ENTRY_RESOURCE.struct.TimeDateStamp, 0)
        self.assertFalse(hasattr(self.image, "DIRECTORY_ENTRY_DEBUG"),
                         "a debug directory carries a time stamp")

    def test_its_own_icon_is_the_number_grid_icon(self):
        # The first icon group is the one Explorer and the taskbar show. Each of its images
        # must be one of the icon file's, byte for byte.
        groups = resources(self.image, RT_GROUP_ICON)
        self.assertTrue(groups, "no icon")
        group = groups[min(groups)]
        icons = resources(self.image, RT_ICON)
        with open(ICON_FILE, "rb") as stream:
            icon_file = stream.read()
        _, _, count = struct.unpack_from("<HHH", icon_file)
        expected = []
        for index in range(count):
            size, offset = struct.unpack_from("<II", icon_file, 6 + 16 * index + 8)
            expected.append(icon_file[offset:offset + size])
        _, _, group_count = struct.unpack_from("<HHH", group)
        shown = [icons[struct.unpack_from("<H", group, 6 + 14 * index + 12)[0]]
                 for index in range(group_count)]
        self.assertEqual(len(shown), count)
        self.assertEqual(sorted(shown), sorted(expected))

    def test_version_resource_names_the_product(self):
        self.image.parse_data_directories()
        strings = {}
        for info in self.image.FileInfo[0]:
            for table in getattr(info, "StringTable", []):
                strings.update({key.decode(): value.decode()
                                for key, value in table.entries.items()})
        self.assertEqual(strings.get("ProductName"), "Fokarium")
        self.assertEqual(strings.get("FileDescription"), "注意力训练")
        self.assertEqual(strings.get("ProductVersion"), "1.0.0")
        fixed = self.image.VS_FIXEDFILEINFO[0]
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (1 << 16, 0))

    def test_manifest_asks_for_per_monitor_dpi_awareness_and_common_controls_6(self):
        manifest = resources(self.image, RT_MANIFEST)[1].decode()
        self.assertIn("PerMonitorV2", manifest)
        self.assertIn("Microsoft.Windows.Common-Controls", manifest)
        self.assertIn('level="asInvoker"', manifest)


if __name__ == "__main__":
    PROGRAM, ICON_FILE = sys.argv.pop(1), sys.argv.pop(1)
    result = unittest.main(verbosity=2, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
