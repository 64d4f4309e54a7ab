"""The cache of the cross builds' libraries (tools/cross/cache-entry.sh, tools/cross/build-deps.sh),
as two checkouts, a failed build and a Debian update meet it: an entry appears only complete; two
builds at once build once; older entries go only after a new one is complete, and not while
another checkout has used them within a day; the key changes with the recipe, the pinned source
revisions, the toolchain and the compiler's and linker's versions, and with nothing else; a pinned
revision that the archive does not have stops the build with its name.

Usage: test_cross_build_cache.py
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CACHE_SCRIPT = os.path.join(REPO, "tools", "cross", "cache-entry.sh")
WAIT = 60  # seconds: the bound of every poll


def poll(condition, what):
    deadline = time.monotonic() + WAIT
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"waited {WAIT} s for {what}")
        time.sleep(0.05)


class CacheEntry(unittest.TestCase):
    """cache_entry with a build of a few lines: it writes a library file into the folder it is
    given, notes each run in builds.log, and fails while the file `fail` exists."""

    BUILD = """
        echo built >>"$root/builds.log"
        if [ -e "$root/libs-new" ]; then echo "entry seen during the build" >>"$root/builds.log"; fi
        if [ -d "$root/libs-old" ]; then echo "old entry present" >>"$root/builds.log"; fi
        while [ -e "$root/hold" ]; do sleep 0.05; done
        if [ -e "$root/fail" ]; then return 3; fi
        echo library >"$1/lib.a"
    """

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="fokarium-cache-")
        self.addCleanup(shutil.rmtree, self.root)

    def command(self, key="new"):
        script = (f'set -euo pipefail; source "{CACHE_SCRIPT}"; root="$1"; '
                  f'build() {{ {self.BUILD} }}; cache_entry "$root" libs "$2" build')
        return ["bash", "-c", script, "bash", self.root, key]

    def entry(self, key="new"):
        result = subprocess.run(self.command(key), capture_output=True, text=True, timeout=WAIT)
        return result

    def builds(self):
        try:
            with open(os.path.join(self.root, "builds.log"), encoding="utf-8") as stream:
                return stream.read().splitlines()
        except FileNotFoundError:
            return []

    def path(self, *names):
        return os.path.join(self.root, *names)

    def make_entry(self, name, used_hours_ago):
        os.makedirs(self.path(name))
        with open(self.path(name, "complete"), "w", encoding="utf-8") as stream:
            stream.write(name.split("-", 1)[1] + "\n")
        stamp = self.path(name, "last-used")
        open(stamp, "w").close()
        when = time.time() - used_hours_ago * 3600
        os.utime(stamp, (when, when))

    def test_builds_once_then_hands_out_the_complete_entry(self):
        for _ in range(2):
            result = self.entry()
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stdout, self.path("libs-new") + "\n")
        self.assertEqual(self.builds(), ["built"])
        with open(self.path("libs-new", "lib.a"), encoding="utf-8") as stream:
            self.assertEqual(stream.read(), "library\n")
        self.assertEqual(sorted(os.listdir(self.root)), ["builds.log", "libs-new", "libs.lock"])

    def test_a_failed_build_leaves_no_entry_and_the_next_builds_again(self):
        open(self.path("fail"), "w").close()
        result = self.entry()
        self.assertEqual(result.returncode, 3)
        self.assertEqual(result.stdout, "")
        self.assertFalse(os.path.exists(self.path("libs-new")))
        self.assertTrue(os.path.isdir(self.path("libs-new.partial")), "the failed build's folder")
        os.remove(self.path("fail"))
        result = self.entry()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.builds(), ["built", "built"])
        self.assertFalse(os.path.exists(self.path("libs-new.partial")))
        self.assertTrue(os.path.isfile(self.path("libs-new", "lib.a")))

    def test_two_builds_at_once_build_once(self):
        open(self.path("hold"), "w").close()
        logs = [open(self.path(f"stderr{index}"), "w+", encoding="utf-8") for index in (1, 2)]
        for log in logs:
            self.addCleanup(log.close)
        first = subprocess.Popen(self.command(), stdout=subprocess.PIPE, stderr=logs[0], text=True)
        poll(lambda: self.builds() == ["built"], "the first build to start")
        second = subprocess.Popen(self.command(), stdout=subprocess.PIPE, stderr=logs[1], text=True)

        def waiting():
            logs[1].seek(0)
            return "waiting" in logs[1].read()
        poll(waiting, "the second build to say that it waits")
        os.remove(self.path("hold"))
        outputs = [process.communicate(timeout=WAIT)[0] for process in (first, second)]
        self.assertEqual([first.returncode, second.returncode], [0, 0])
        self.assertEqual(outputs, [self.path("libs-new") + "\n"] * 2)
        self.assertEqual(self.builds(), ["built"])

    def test_older_entries_go_after_the_new_one_is_complete_unless_used_within_a_day(self):
        self.make_entry("libs-old", used_hours_ago=30)
        self.make_entry("libs-recent", used_hours_ago=20)
        os.makedirs(self.path("libs-stopped.partial"))
        open(self.path("fail"), "w").close()
        self.assertEqual(self.entry().returncode, 3)
        self.assertTrue(os.path.isdir(self.path("libs-old")), "removed by a build that failed")
        os.remove(self.path("fail"))
        result = self.entry()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.builds(), ["built", "old entry present"] * 2)
        self.assertEqual(sorted(name for name in os.listdir(self.root) if name.startswith("libs-")),
                         ["libs-new", "libs-recent"])

    def test_each_use_marks_the_entry_as_used(self):
        self.make_entry("libs-new", used_hours_ago=30)
        self.assertEqual(self.entry().returncode, 0)
        self.assertEqual(self.builds(), [], "a complete entry was built again")
        self.assertLess(time.time() - os.path.getmtime(self.path("libs-new", "last-used")), 3600)


def copy_recipe(folder):
    """The files the Windows libraries' key is made of, in a checkout of their own."""
    for name in ("tools/cross/build-deps.sh", "tools/cross/cache-entry.sh",
                 "tools/cross/source-revisions", "cmake/mingw-w64.cmake"):
        os.makedirs(os.path.join(folder, os.path.dirname(name)), exist_ok=True)
        shutil.copy(os.path.join(REPO, name), os.path.join(folder, name))
    return folder


def append(path, text):
    with open(path, "a", encoding="utf-8") as stream:
        stream.write(text)


def replace_line(path, start, line):
    with open(path, encoding="utf-8") as stream:
        lines = [line + "\n" if old.startswith(start) else old for old in stream]
    with open(path, "w", encoding="utf-8") as stream:
        stream.writelines(lines)


def fake_tool(folder, name, first_line):
    """A command that answers --version like a newer release of the tool."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(f"#!/bin/sh\necho '{first_line}'\n")
    os.chmod(path, 0o755)


class Key(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="fokarium-key-")
        self.addCleanup(shutil.rmtree, self.work)

    def key(self, checkout, path_first=None, home=None):
        environment = dict(os.environ)
        environment.pop("XDG_CACHE_HOME", None)
        environment["HOME"] = home or os.path.join(self.work, "home")
        if path_first:
            environment["PATH"] = path_first + os.pathsep + environment["PATH"]
        result = subprocess.run(["bash", os.path.join(checkout, "tools/cross/build-deps.sh"),
                                 "windows", "key"], capture_output=True, text=True, env=environment,
                                timeout=WAIT)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, r"^[0-9a-f]{16}\n$")
        return result.stdout

    def test_another_checkout_and_home_give_the_same_key(self):
        other = copy_recipe(os.path.join(self.work, "another checkout"))
        self.assertEqual(self.key(other, home=os.path.join(self.work, "another home")),
                         self.key(REPO))

    def test_the_key_changes_with_what_the_libraries_are_built_from(self):
        tools = os.path.join(self.work, "tools")
        changes = {
            "the recipe": lambda c: append(f"{c}/tools/cross/build-deps.sh", "# changed\n"),
            "a pinned revision": lambda c: replace_line(f"{c}/tools/cross/source-revisions",
                                                        "libpng1.6 ", "libpng1.6 1.6.39-2+deb12u9"),
            "the toolchain": lambda c: append(f"{c}/cmake/mingw-w64.cmake", "# changed\n"),
            "the compiler": lambda c: fake_tool(tools, "x86_64-w64-mingw32-g++-posix",
                                                "x86_64-w64-mingw32-g++-posix (GCC) 12.3-posix"),
            "the linker": lambda c: fake_tool(tools, "x86_64-w64-mingw32-ld",
                                              "GNU ld (GNU Binutils) 2.41"),
        }
        original = self.key(REPO)
        for what, change in changes.items():
            with self.subTest(change=what):
                shutil.rmtree(tools, ignore_errors=True)
                checkout = copy_recipe(os.path.join(self.work, what))
                change(checkout)
                self.assertNotEqual(self.key(checkout, path_first=tools), original)


class PinnedRevision(unittest.TestCase):
    def test_a_revision_the_archive_lacks_stops_the_build_with_its_name(self):
        work = tempfile.mkdtemp(prefix="fokarium-pin-")
        self.addCleanup(shutil.rmtree, work)
        checkout = copy_recipe(os.path.join(work, "checkout"))
        replace_line(f"{checkout}/tools/cross/source-revisions", "qt6-base ",
                     "qt6-base 6.4.2+dfsg-999")
        environment = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "cache"))
        result = subprocess.run(["bash", f"{checkout}/tools/cross/build-deps.sh", "windows"],
                                capture_output=True, text=True, env=environment, timeout=600)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout, "")
        self.assertIn("qt6-base 6.4.2+dfsg-999", result.stderr.splitlines()[-1])
        cache = os.path.join(work, "cache", "fokarium")
        self.assertEqual([name for name in os.listdir(cache)
                          if name.startswith("windows-deps-") and not name.endswith(".partial")],
                         [])


if __name__ == "__main__":
    result = unittest.main(verbosity=2, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
