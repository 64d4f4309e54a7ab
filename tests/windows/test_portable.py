"""The portable download and the sums beside it, as a user gets them: the zip holds one folder
with the program and every licence text, nothing else; the program in it is the one built; the
sums file checks both downloads with `sha256sum -c`; its source notice names the exact Debian
source revisions the libraries were built from; unpacked into a folder with a Chinese name
under Wine, the program starts, shows its cover and ends with 0 on Esc.

Usage: test_portable.py BUILD_DIR VERSION
"""

import os
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness.launchers import choose_launcher  # noqa: E402
from harness.processes import START_TIMEOUT  # noqa: E402
from harness.reading import cover_shown  # noqa: E402
from harness.testcase import ProgramTestCase  # noqa: E402
from harness.wine import wine_prefix  # noqa: E402
from licences import LICENCES  # noqa: E402

BUILD_DIR = VERSION = None
SOURCE_REVISIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                                "cross", "source-revisions")


class Portable(ProgramTestCase):
    def zip_path(self):
        return os.path.join(BUILD_DIR, f"fokarium-{VERSION}-portable.zip")

    def test_the_zip_holds_the_program_and_its_licences(self):
        with zipfile.ZipFile(self.zip_path()) as archive:
            names = sorted(archive.namelist())
            self.assertEqual(names, sorted(["Fokarium/fokarium.exe"] +
                                           [f"Fokarium/licenses/{name}" for name in LICENCES]))
            with open(os.path.join(BUILD_DIR, "app", "fokarium.exe"), "rb") as built:
                self.assertEqual(archive.read("Fokarium/fokarium.exe"), built.read())
            source = archive.read("Fokarium/licenses/SOURCE.txt").decode("utf-8")
            self.assertIn(f"Fokarium {VERSION} for Windows", source)
            # Every library's exact Debian source revision, as pinned for the build.
            with open(SOURCE_REVISIONS, encoding="utf-8") as stream:
                pinned = [line.strip() for line in stream if not line.startswith("#")]
            self.assertEqual(len(pinned), 4)
            for revision in pinned:
                self.assertIn(f"\n- {revision}\n", source)

    def test_the_sums_check_both_downloads(self):
        sums = f"fokarium-{VERSION}-SHA256SUMS.txt"
        with open(os.path.join(BUILD_DIR, sums), encoding="ascii") as stream:
            named = sorted(line.split()[1] for line in stream if line.strip())
        self.assertEqual(named, sorted([f"fokarium-{VERSION}-portable.zip",
                                        f"fokarium-{VERSION}-setup.exe"]))
        result = subprocess.run(["sha256sum", "--check", "--strict", sums], cwd=BUILD_DIR,
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_unpacked_into_a_chinese_folder_the_program_runs(self):
        prefix = wine_prefix(self.session)
        folder = os.path.join(prefix.path, "drive_c", "便携程序")
        with zipfile.ZipFile(self.zip_path()) as archive:
            archive.extractall(folder)
        started = self.session.start_program(os.path.join(folder, "Fokarium", "fokarium.exe"))
        self.addCleanup(started.stop)
        started.wait_window()
        self.wait(lambda: cover_shown(started), START_TIMEOUT, "the unpacked program's cover")
        self.session.key("Escape")
        self.assertExitsWith(started, 0)


if __name__ == "__main__":
    BUILD_DIR, VERSION = os.path.abspath(sys.argv.pop(1)), sys.argv.pop(1)
    choose_launcher("wine")
    result = unittest.main(verbosity=2, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
