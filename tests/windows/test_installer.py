"""The Windows installer under Wine, as users and their IT people meet it, each case in a fresh
prefix:
- a silent install (`setup.exe /S`) for the current user (no administrator), with a Start-menu
  shortcut "Fokarium" and an entry among the installed apps; the installed program starts, shows
  its cover and ends with 0 on Esc; `uninstall.exe /S` leaves no file, shortcut or registry value;
- while the installed program runs, installing and uninstalling fail (not 0) and change nothing;
- installing over an older version replaces every file and the entry's version, and installing the
  same version again repairs: one entry, every file;
- a folder of the user's own (`/D=`) keeps the user's files, and itself, after the uninstall, and
  the entry's size counts only the installed files;
- a profile folder named in Chinese: the install, the program and the uninstall work there;
- on a Windows older than 10 the installer fails and installs nothing;
- the installer's own file: a copyright line, a DPI-aware manifest.

Usage: test_installer.py fokarium-<version>-setup.exe fokarium-<older>-setup.exe fokarium.exe
"""

import hashlib
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness.launchers import choose_launcher, current_launcher  # noqa: E402
from harness.processes import START_TIMEOUT, missing  # noqa: E402
from harness.reading import cover_shown  # noqa: E402
from harness.testcase import ProgramTestCase  # noqa: E402
from harness.wine import wine_prefix  # noqa: E402
from licences import COPYRIGHT, LICENCES  # noqa: E402

INSTALLER = OLDER_INSTALLER = PROGRAM = None
VERSION, OLDER_VERSION = "1.0.0", "0.9.0"
UNINSTALL_KEYS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"
UNINSTALL_KEY = UNINSTALL_KEYS + r"\Fokarium"
EXPLORER_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer"
INSTALLED = {"fokarium.exe", "uninstall.exe", "licenses"} | {
    os.path.join("licenses", name) for name in LICENCES}
STOPPED = 2  # the exit status of a run that stopped, as NSIS gives an aborted one


def files_under(folder):
    """Every file and folder below folder, as relative paths; Wine's own temporary files aside."""
    found = set()
    for root, folders, names in os.walk(folder):
        relative = os.path.relpath(root, folder)
        if "temp" in relative.lower().split(os.sep):
            continue
        found.update(os.path.normpath(os.path.join(relative, name)) for name in folders + names)
    return found


def digest(path):
    with open(path, "rb") as stream:
        return hashlib.sha256(stream.read()).hexdigest()


def file_states(folder):
    """{relative path: (size, modification time, SHA-256)} of every file below folder."""
    states = {}
    for path in files_under(folder):
        full = os.path.join(folder, path)
        if os.path.isfile(full):
            states[path] = (os.path.getsize(full), os.stat(full).st_mtime_ns, digest(full))
    return states


class Installer(ProgramTestCase):
    @classmethod
    def setUpClass(cls):
        pass  # each case has a session and a prefix of its own (fresh_prefix)

    def fresh_prefix(self):
        """A new session with a new Wine prefix, closed at the end of the test."""
        self.session = current_launcher().session()
        self.addCleanup(self.session.close)
        self.prefix = wine_prefix(self.session)
        self.drive = os.path.join(self.prefix.path, "drive_c")
        users = os.path.join(self.drive, "users")
        user = next(name for name in os.listdir(users) if name.lower() != "public")
        self.profile = os.path.join(users, user)
        self.folder = os.path.join(self.profile, "AppData", "Local", "Programs", "Fokarium")
        self.shortcut = os.path.join(self.profile, "AppData", "Roaming", "Microsoft", "Windows",
                                     "Start Menu", "Programs", "Fokarium.lnk")

    def set_windows_version(self, version):
        self.assertEqual(self.run_windows("winecfg", "/v", version), 0)

    def run_windows(self, *args, wait_idle=True):
        """The exit status of a Windows program; with wait_idle, once every program it started
        has ended too (an uninstaller goes on from a copy of itself in the temp folder)."""
        result = self.prefix.run(*args)
        if wait_idle:
            self.prefix.wait_idle()
        return result.returncode

    def install(self, installer, *args):
        self.assertEqual(self.run_windows(installer, "/S", *args), 0, installer)

    def registry_values(self, key):
        """{name: (type, data)} of a registry key, or None when the key does not exist."""
        result = self.prefix.run("reg", "query", key)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.decode("gbk", "replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], parts[2])
        return values

    def entries_named_fokarium(self):
        """How many entries among the installed apps are called Fokarium."""
        result = self.prefix.run("reg", "query", UNINSTALL_KEYS, "/s")
        text = result.stdout.decode("gbk", "replace")
        return len(re.findall(r"^\s*DisplayName\s+REG_SZ\s+Fokarium\s*$", text, re.MULTILINE))

    def state(self):
        return (file_states(self.folder), self.registry_values(UNINSTALL_KEY),
                os.path.isfile(self.shortcut))

    def test_silent_install_shortcut_entry_program_and_silent_uninstall(self):
        self.fresh_prefix()
        before = files_under(self.drive)
        self.assertIsNone(self.registry_values(UNINSTALL_KEY))

        self.install(INSTALLER)

        program = os.path.join(self.folder, "fokarium.exe")
        self.assertTrue(os.path.isfile(program))
        self.assertEqual(files_under(self.folder), INSTALLED)
        self.assertTrue(os.path.isfile(self.shortcut), "no Start-menu shortcut")
        with open(self.shortcut, "rb") as stream:
            raw = stream.read()
        self.assertTrue(b"fokarium.exe" in raw or "fokarium.exe".encode("utf-16-le") in raw,
                        "the shortcut does not name the program")

        entry = self.registry_values(UNINSTALL_KEY)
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

        self.assertEqual(self.run_windows(os.path.join(self.folder, "uninstall.exe"), "/S"), 0)
        self.assertIsNone(self.registry_values(UNINSTALL_KEY))
        self.assertEqual(sorted(files_under(self.drive) - before), [])

    # What a user may do while the program runs; each must fail and leave the files, the entry
    # and the shortcut as they were. The uninstaller runs in place (_?=), where its exit status
    # is its own; as the entry starts it, it goes on from a copy of itself and its first process
    # ends at once with 0. A copy that runs from elsewhere (the program file alone, say) locks no
    # installed file: only the mark it holds tells the installer that it runs.
    # (what, whether the older version is installed first, the program to run, the command)
    WHILE_RUNNING = (
        ("installing the new version", True, lambda self: os.path.join(self.folder, "fokarium.exe"),
         lambda self: [INSTALLER, "/S"]),
        ("uninstalling", True, lambda self: os.path.join(self.folder, "fokarium.exe"),
         lambda self: [os.path.join(self.folder, "uninstall.exe"), "/S",
                       "_?=" + self.windows_path(self.folder)]),
        ("installing, a copy running from another folder", False, lambda self: PROGRAM,
         lambda self: [INSTALLER, "/S"]),
    )

    def windows_path(self, path):
        return "C:\\" + os.path.relpath(path, self.drive).replace(os.sep, "\\")

    def test_while_the_program_runs_nothing_changes(self):
        for what, older_installed, program, command in self.WHILE_RUNNING:
            with self.subTest(what):
                self.fresh_prefix()
                if older_installed:
                    self.install(OLDER_INSTALLER)
                started = self.session.start_program(program(self))
                self.addCleanup(started.stop)
                started.wait_window()
                before = self.state()
                self.assertEqual(self.run_windows(*command(self), wait_idle=False), STOPPED,
                                 f"{what} while the program runs did not stop")
                self.assertEqual(self.state(), before, f"{what} changed the installed copy")
                self.doCleanups()

    def test_upgrade_replaces_every_file_and_the_version_and_a_repair_keeps_one_entry(self):
        self.fresh_prefix()
        self.install(OLDER_INSTALLER)
        self.assertEqual(self.registry_values(UNINSTALL_KEY)["DisplayVersion"][1], OLDER_VERSION)
        older = file_states(self.folder)

        for run in ("upgrade", "repair"):
            with self.subTest(run):
                self.install(INSTALLER)
                installed = file_states(self.folder)
                self.assertEqual(set(installed), INSTALLED - {"licenses"})
                self.assertEqual([path for path in installed
                                  if installed[path][1] <= older[path][1]], [],
                                 "files not replaced")
                self.assertEqual(installed["fokarium.exe"][2], digest(PROGRAM))
                self.assertEqual(self.registry_values(UNINSTALL_KEY)["DisplayVersion"][1],
                                 VERSION)
                self.assertEqual(self.entries_named_fokarium(), 1)
                self.assertTrue(os.path.isfile(self.shortcut))
                older = installed

    def test_a_folder_of_the_users_keeps_the_users_files_and_the_size_counts_ours(self):
        self.fresh_prefix()
        folder = os.path.join(self.drive, "MyTools")
        users_files = {"notes.txt": b"my notes\r\n", os.path.join("licenses", "mine.txt"): b"mine",
                       "big.bin": bytes(300 * 1024)}
        for path, data in users_files.items():
            os.makedirs(os.path.dirname(os.path.join(folder, path)), exist_ok=True)
            with open(os.path.join(folder, path), "wb") as out:
                out.write(data)

        # /D= is the last argument, unquoted.
        self.install(INSTALLER, "/D=" + self.windows_path(folder))
        self.assertEqual(files_under(folder), INSTALLED | set(users_files))
        # The size of what was installed, each file rounded up to whole KiB, as NSIS counts it.
        ours = [os.path.getsize(os.path.join(folder, path)) for path in INSTALLED
                if os.path.isfile(os.path.join(folder, path))]
        size_kb = int(self.registry_values(UNINSTALL_KEY)["EstimatedSize"][1], 16)

        self.assertEqual(self.run_windows(os.path.join(folder, "uninstall.exe"), "/S"), 0)
        self.assertIsNone(self.registry_values(UNINSTALL_KEY))
        self.assertEqual(files_under(folder), set(users_files) | {"licenses"})
        for path, data in users_files.items():
            with open(os.path.join(folder, path), "rb") as stream:
                self.assertEqual(stream.read(), data, path)
        self.assertEqual(size_kb, sum((size + 1023) // 1024 for size in ours))

    def test_a_profile_folder_with_chinese_characters(self):
        # The user's local application data in a profile named in Chinese, as many are on a
        # Chinese Windows: what the installer's default folder is made of.
        self.fresh_prefix()
        local = os.path.join(self.drive, "users", "张三", "AppData", "Local")
        os.makedirs(local)
        for key in ("User Shell Folders", "Shell Folders"):
            self.assertEqual(self.run_windows(
                "reg", "add", EXPLORER_KEY + "\\" + key,
                "/v", "Local AppData", "/t", "REG_SZ", "/d", self.windows_path(local), "/f"), 0)
        folder = os.path.join(local, "Programs", "Fokarium")

        self.install(INSTALLER)
        self.assertEqual(files_under(folder), INSTALLED)
        entry = self.registry_values(UNINSTALL_KEY)
        self.assertEqual(entry["InstallLocation"][1], self.windows_path(folder))
        started = self.session.start_program(os.path.join(folder, "fokarium.exe"))
        self.addCleanup(started.stop)
        started.wait_window()
        self.wait(lambda: cover_shown(started), START_TIMEOUT, "the installed program's cover")
        self.session.key("Escape")
        self.assertExitsWith(started, 0)

        self.assertEqual(self.run_windows(os.path.join(folder, "uninstall.exe"), "/S"), 0)
        self.assertIsNone(self.registry_values(UNINSTALL_KEY))
        self.assertFalse(os.path.exists(folder))

    def test_on_windows_7_it_installs_nothing(self):
        self.fresh_prefix()
        self.set_windows_version("win7")
        before = files_under(self.drive)
        self.assertEqual(self.run_windows(INSTALLER, "/S"), STOPPED)
        self.assertIsNone(self.registry_values(UNINSTALL_KEY))
        self.assertEqual(sorted(files_under(self.drive) - before), [])


class InstallerFile(unittest.TestCase):
    RT_MANIFEST = 24

    def setUp(self):
        try:
            import pefile
        except ImportError:
            missing("python3-pefile")
        self.image = pefile.PE(INSTALLER)

    def test_version_resource_has_a_copyright_line(self):
        strings = {}
        for info in self.image.FileInfo[0]:
            for table in getattr(info, "StringTable", []):
                strings.update({key.decode(): value.decode()
                                for key, value in table.entries.items()})
        self.assertEqual(strings.get("LegalCopyright"), COPYRIGHT)
        self.assertEqual(strings.get("ProductVersion"), VERSION)

    def test_manifest_is_dpi_aware(self):
        manifests = [entry for entry in self.image.DIRECTORY_ENTRY_RESOURCE.entries
                     if entry.id == self.RT_MANIFEST]
        self.assertTrue(manifests, "no manifest")
        language = manifests[0].directory.entries[0].directory.entries[0]
        manifest = self.image.get_data(language.data.struct.OffsetToData,
                                       language.data.struct.Size).decode()
        self.assertRegex(manifest, r"<dpiAware[^>]*>\s*true\s*</dpiAware>")


if __name__ == "__main__":
    INSTALLER, OLDER_INSTALLER, PROGRAM = (os.path.abspath(path) for path in sys.argv[1:4])
    del sys.argv[1:4]
    choose_launcher("wine")
    result = unittest.main(verbosity=2, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
