"""The Windows program file as a user receives it: one file that runs on a clean Windows with
nothing installed (it imports only DLLs that Windows itself has), a GUI program for x86-64 of at
most 15 MB, with the number-grid icon as its own icon, its version resource, its manifest, and no
time stamps, so that the same commit gives the same bytes, and no folder of the machine that
built it. It is hardened: loaded at a random address (high-entropy ASLR, with the relocations that
needs), its data not executable (DEP), its functions' stacks guarded and its libc calls checked,
Qt's and the libraries' as well as its own.

Usage: test_program_file.py fokarium.exe icon.ico LIBRARIES_PREFIX SOURCE_DIR BUILD_DIR
"""

import os
import re
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness.processes import missing  # noqa: E402
from licences import COPYRIGHT  # noqa: E402

PROGRAM = ICON_FILE = LIBRARIES = SOURCE_DIR = BUILD_DIR = None
MAX_SIZE = 15_000_000  # bytes: at most 15 MB
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

# The DLLs of Windows 10 and 11 themselves, which every installation has in System32 (msvcrt.dll
# too: the system's own C library since Windows 2000). Not here: anything a program has to bring
# along, and what Wine's system32 holds besides Windows' own (its builds of the Visual C++ and
# universal C runtimes, for one).
WINDOWS_DLLS = {
    "advapi32.dll", "authz.dll", "comdlg32.dll", "crypt32.dll", "d3d9.dll", "d3d11.dll",
    "dwmapi.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "mpr.dll", "msvcrt.dll",
    "netapi32.dll", "ole32.dll", "oleaut32.dll", "setupapi.dll", "shcore.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll",
    "winspool.drv", "ws2_32.dll", "wtsapi32.dll",
}

# The PE optional header's DllCharacteristics flags.
HIGH_ENTROPY_VA, DYNAMIC_BASE, NX_COMPAT = 0x0020, 0x0040, 0x0100
IMAGE_FILE_RELOCS_STRIPPED = 0x0001  # the file header's Characteristics
BASE_RELOCATION_DIRECTORY = 5
IMAGE_REL_BASED_DIR64 = 10
# What libssp prints when a stack protector's guard finds its stack overwritten, and when a
# fortified libc call (__memcpy_chk and the like) finds that it would overrun its buffer.
STACK_SMASHING_MESSAGE = b"*** stack smashing detected ***"
BUFFER_OVERFLOW_MESSAGE = b"*** buffer overflow detected ***"


def pe():
    try:
        import pefile
    except ImportError:
        missing("python3-pefile")
    return pefile.PE(PROGRAM)


def headers(data):
    """(the file header's Characteristics, the optional header's DllCharacteristics,
    [(RVA, size)] of the data directories) of a PE32+ file, read by hand from its bytes."""
    pe_offset, = struct.unpack_from("<I", data, 0x3C)
    assert data[pe_offset:pe_offset + 4] == b"PE\0\0", "no PE signature"
    characteristics, = struct.unpack_from("<H", data, pe_offset + 4 + 18)
    optional = pe_offset + 4 + 20
    magic, = struct.unpack_from("<H", data, optional)
    assert magic == 0x20B, f"not a PE32+ optional header: {magic:#x}"
    dll_characteristics, = struct.unpack_from("<H", data, optional + 70)
    count, = struct.unpack_from("<I", data, optional + 108)
    directories = [struct.unpack_from("<II", data, optional + 112 + 8 * index)
                   for index in range(count)]
    return characteristics, dll_characteristics, directories


def sections(data):
    """[(name, RVA, file offset, size in the file)] of the section table."""
    pe_offset, = struct.unpack_from("<I", data, 0x3C)
    count, = struct.unpack_from("<H", data, pe_offset + 6)
    optional_size, = struct.unpack_from("<H", data, pe_offset + 20)
    table = pe_offset + 24 + optional_size
    found = []
    for index in range(count):
        entry = table + 40 * index
        _, address, raw_size, raw_offset = struct.unpack_from("<IIII", data, entry + 8)
        found.append((data[entry:entry + 8].rstrip(b"\0").decode(), address, raw_offset, raw_size))
    return found


def file_offset(data, rva):
    """Where in the file the byte at the relative virtual address rva is."""
    for _, address, raw_offset, raw_size in sections(data):
        if address <= rva < address + raw_size:
            return raw_offset + rva - address
    raise AssertionError(f"RVA {rva:#x} lies in no section")


def rva_of(data, offset):
    for _, address, raw_offset, raw_size in sections(data):
        if raw_offset <= offset < raw_offset + raw_size:
            return address + offset - raw_offset
    raise AssertionError(f"file offset {offset:#x} lies in no section")


def calls_to_report(data, text):
    """How many call instructions of the code go to the libssp function that hands the message
    `text` to its report (__stack_chk_fail, __chk_fail): it is found as the 16-byte aligned
    function whose code loads the message's address (lea message(%rip), a register)."""
    message = data.find(text)
    if message < 0:
        return 0
    message = rva_of(data, message)
    (_, address, raw_offset, raw_size), = [s for s in sections(data) if s[0] == ".text"]
    code = data[raw_offset:raw_offset + raw_size]

    def target(at, length):
        """Where an instruction of length bytes at `at` points with the rel32 that ends it."""
        return at + length + struct.unpack_from("<i", code, at + length - 4)[0]

    # lea disp32(%rip), one of the eight 64-bit registers: 48 8d, a ModRM byte, the distance.
    lea = rb"\x48\x8d[\x05\x0d\x15\x1d\x25\x2d\x35\x3d]"
    loads = [match.start() for match in re.finditer(lea, code)
             if target(match.start(), 7) == message - address]
    assert len(loads) == 1, f"{len(loads)} loads of the message's address"
    report = loads[0] & ~15
    # call rel32: e8 and the distance.
    return sum(1 for match in re.finditer(rb"\xe8", code[:-4])
               if target(match.start(), 5) == report)


def base_relocations(data, rva, size):
    """[(page RVA, [(type, offset)])] of the base relocation table."""
    blocks = []
    position = file_offset(data, rva)
    end = position + size
    while position < end:
        page, block_size = struct.unpack_from("<II", data, position)
        assert block_size >= 8, f"a relocation block of {block_size} bytes"
        entries = struct.unpack_from(f"<{(block_size - 8) // 2}H", data, position + 8)
        blocks.append((page, [(entry >> 12, entry & 0xFFF) for entry in entries]))
        position += block_size
    assert position == end, "the relocation blocks overrun the table"
    return blocks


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
        with open(PROGRAM, "rb") as stream:
            cls.data = stream.read()

    def test_is_a_gui_program_for_x86_64_of_at_most_15_mb(self):
        self.assertEqual(self.image.FILE_HEADER.Machine, 0x8664)
        self.assertEqual(self.image.OPTIONAL_HEADER.Subsystem, 2)  # the Windows GUI
        self.assertLessEqual(os.path.getsize(PROGRAM), MAX_SIZE)

    def test_imports_only_dlls_that_windows_itself_has(self):
        # No Qt, no libstdc++, no libgcc, no libssp, no winpthread, no zlib or libpng.
        imported = [entry.dll.decode().lower() for entry in self.image.DIRECTORY_ENTRY_IMPORT]
        self.assertIn("kernel32.dll", imported)
        # api-ms-win-* names are API sets: contracts of Windows itself (8 and later), which its
        # loader maps to its own DLLs; they are no files to ship.
        self.assertEqual([dll for dll in imported
                          if dll not in WINDOWS_DLLS and not dll.startswith("api-ms-win-")], [])

    def test_is_loaded_at_a_random_address_with_its_data_not_executable(self):
        characteristics, dll_characteristics, directories = headers(self.data)
        for flag, name in ((DYNAMIC_BASE, "DYNAMIC_BASE (ASLR)"),
                           (HIGH_ENTROPY_VA, "HIGH_ENTROPY_VA (64-bit ASLR)"),
                           (NX_COMPAT, "NX_COMPAT (DEP)")):
            with self.subTest(flag=name):
                self.assertTrue(dll_characteristics & flag,
                                f"{name} is not set: {dll_characteristics:#06x}")
        # Windows moves a program only if it can: its base relocations are kept.
        self.assertFalse(characteristics & IMAGE_FILE_RELOCS_STRIPPED, "relocations stripped")
        self.assertGreater(len(directories), BASE_RELOCATION_DIRECTORY)
        rva, size = directories[BASE_RELOCATION_DIRECTORY]
        self.assertTrue(rva and size, "no base relocation table")
        blocks = base_relocations(self.data, rva, size)
        # A 64-bit program's absolute addresses (its vtables, its pointer tables) are DIR64
        # relocations, thousands of them in a Qt program.
        dir64 = sum(kind == IMAGE_REL_BASED_DIR64 for _, entries in blocks for kind, _ in entries)
        self.assertGreater(dir64, 1000)

    def test_guards_its_stacks_and_qts(self):
        # Code built with the stack protector ends its guarded functions with a check that calls
        # libssp's __stack_chk_fail, which the link then brings in with its message. The guard's
        # value comes from CryptGenRandom. The program's own code makes 171 such calls; with Qt,
        # libpng, giflib and zlib built the same way, 14,672 when this was written (the same
        # count as objdump -d fokarium.exe | grep -c "call   <its address>"): more than
        # ten thousand only when the libraries' functions are guarded too.
        self.assertGreater(calls_to_report(self.data, STACK_SMASHING_MESSAGE), 10_000)
        advapi32 = [entry for entry in self.image.DIRECTORY_ENTRY_IMPORT
                    if entry.dll.decode().lower() == "advapi32.dll"]
        names = {function.name for entry in advapi32 for function in entry.imports}
        self.assertIn(b"CryptGenRandom", names)

    def test_checks_the_libc_calls_of_its_libraries(self):
        # Code built with _FORTIFY_SOURCE calls libssp's __memcpy_chk and the like where it knows
        # a buffer's size; they report through __chk_fail. The program's own code makes no such
        # call, so they are in the file only when Qt and libpng are fortified.
        self.assertGreater(calls_to_report(self.data, BUFFER_OVERFLOW_MESSAGE), 0)

    def test_names_no_folder_of_the_machine_that_built_it(self):
        # Neither the builder's home, nor the cache of the libraries, nor the source or build
        # folders, in the bytes or in the UTF-16 that Qt keeps some texts in: the file would
        # depend on who built it where, and would tell it.
        folders = {os.path.expanduser("~"), LIBRARIES, os.path.dirname(LIBRARIES), SOURCE_DIR,
                   BUILD_DIR}
        for folder in sorted(folder for folder in folders if folder != "/"):
            for encoding in ("utf-8", "utf-16-le"):
                with self.subTest(folder=folder, encoding=encoding):
                    at = self.data.find(folder.encode(encoding))
                    self.assertEqual(at, -1, f"{self.data[at:at + 160]!r}")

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
        self.assertEqual(strings.get("LegalCopyright"), COPYRIGHT)
        fixed = self.image.VS_FIXEDFILEINFO[0]
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (1 << 16, 0))

    def test_manifest_asks_for_per_monitor_dpi_awareness_and_common_controls_6(self):
        manifest = resources(self.image, RT_MANIFEST)[1].decode()
        self.assertIn("PerMonitorV2", manifest)
        self.assertIn("Microsoft.Windows.Common-Controls", manifest)
        self.assertIn('level="asInvoker"', manifest)


if __name__ == "__main__":
    PROGRAM, ICON_FILE, LIBRARIES, SOURCE_DIR, BUILD_DIR = (sys.argv.pop(1) for _ in range(5))
    result = unittest.main(verbosity=2, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
