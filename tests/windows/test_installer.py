"""The Windows installer under Wine, as a user's silent install and uninstall go: a fresh prefix,
`setup.exe /S` installs for the current user (no administrator), with a Start-menu shortcut
"Fokarium" and an entry among the installed apps; the installed program starts, shows its cover
and ends with 0 on Esc; `uninstall.exe /S` leaves no file, shortcut or registry value behind.

Usage: test_installer.py fokarium-<version>-setup.exe
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness.launchers import choose_launcher  # noqa: E402
from harness.processes import START_TIMEOUT  # noqa: E402
from harness.reading import cover_shown  # noqa: E402
from harness.testcase import ProgramTestCase  # noqa: E402
from harness.wine import wine_prefix  # noqa: E402

INSTALLER = None
VERSION = "1.0.0"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Fokarium"
LICENCES = {"LICENSE.txt", "LGPL-3.0.txt", "GPL-3.0.txt", "Qt.copyright.txt",
            "libpng.copyright.txt", "giflib.copyright.txt", "zlib.copyright.txt",
            "mingw-w64.copyright.txt", "gcc.copyright.txt", "SOURCE.txt"}


def files_under(folder):
    """Every file and folder below folder, as relative paths; Wine's own temporary files aside."""
    found = set()
    for root, folders, names in os.walk(folder):
        relative = os.path.relpath(root, folder)
        if "temp" in relative.lower().split(os.sep):
            continue
        found.update(os.path.join(relative, name) for name in folders + names)
    return found


class Installer(ProgramTestCase):
    def registry_values(self, prefix, key):
        """{name: (type, data)} of a registry key, or None when the key does not exist."""
        result = prefix.run("reg", "query", key)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.decode("gbk", "replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], parts[2])
        return values

    def test_silent_install_shortcut_entry_program_and_silent_uninstall(self):
        prefix = wine_prefix(self.session)
        drive = os.path.join(prefix.path, "drive_c")
        before = files_under(drive)
        self.assertIsNone(self.registry_values(prefix, UNINSTALL_KEY))

        result = prefix.run(INSTALLER, "/S")
        prefix.wait_idle()
        self.assertEqual(result.returncode, 0, result.stderr)

        users = os.path.join(drive, "users")
        user = next(name for name in os.listdir(users) if name.lower() != "public")
        profile = os.path.join(users, user)
        folder = os.path.join(profile, "AppData", "Local", "Programs", "Fokarium")
        program = os.path.join(folder, "fokarium.exe")
        self.assertTrue(os.path.isfile(program))
        self.assertEqual(set(os.listdir(os.path.join(folder, "licenses"))), LICENCES)
        shortcut = os.path.join(profile, "AppData", "Roaming", "Microsoft", "Windows",
                                "Start Menu", "Programs", "Fokarium.lnk")
        self.assertTrue(os.path.isfile(shortcut), "no Start-menu shortcut")
        with open(shortcut, "rb") as stream:
            raw = stream.read()
        self.assertTrue(b"fokarium.exe" in raw or "fokarium.exe".encode("utf-16-le") in raw,
                        "the shortcut does not name the program")

        entry = self.registry_values(prefix, UNINSTALL_KEY)
        self.assertIsNotNone(entry, "no entry among the installed apps")
        self.assertEqual(entry["DisplayName"][1], "Fokarium")
        self.assertEqual(entry["DisplayVersion"][1], VERSION)
        self.assertEqual(entry["Publisher"][1], "Fokarium")
        self.assertTrue(entry["DisplayIcon"][1].lower().endswith("fokarium.exe,0"))
        self.assertIn("uninstall.exe", entry["UninstallString"][1].lower())
        self.assertEqual(entry["EstimatedSize"][0], "REG_DWORD")
        size_kb = int(entry["EstimatedSize"][1], 16)
        self.assertGreater(size_kb, os.path.getsize(program) // 1024 - 1)

        started = self.session.start_program(program)
        self.addCleanup(started.stop)
        started.wait_window()
        self.wait(lambda: cover_shown(started), START_TIMEOUT,
                  "the installed program's cover")
        self.session.key("Escape")
        self.assertExitsWith(started, 0)

        uninstaller = os.path.join(folder, "uninstall.exe")
        result = prefix.run(uninstaller, "/S")
        prefix.wait_idle()  # the uninstaller goes on from a copy of itself in the temp folder
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIsNone(self.registry_values(prefix, UNINSTALL_KEY))
        self.assertEqual(sorted(files_under(drive) - before), [])


if __name__ == "__main__":
    INSTALLER = os.path.abspath(sys.argv.pop(1))
    choose_launcher("wine")
    result = unittest.main(verbosity=2, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
