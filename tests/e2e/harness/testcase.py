"""The test base class of the scripts that run the program, and their main()."""

import os
import sys
import unittest

from .launchers import choose_launcher, current_launcher, on_linux
from .processes import START_TIMEOUT, under_ci, wait_for
from .reading import cover_shown


class ProgramTestCase(unittest.TestCase):
    """One X session per test class; self.start() runs the program for one test. The session's
    clean-up is registered as a class clean-up, so it runs also when setUpClass fails."""

    binary = None
    session_options = {}

    @classmethod
    def setUpClass(cls):
        cls.session = current_launcher().session(**cls.session_options)
        cls.addClassCleanup(cls.session.close)

    def start(self, extra_env=None):
        """Starts the program and waits for its painted cover; the program is stopped after."""
        # The pointer waits away from the window, as a user's does when a program starts: left
        # over a control by the last test, it would show that control hovered (Windows' check
        # box draws its tick in blue then).
        self.session.client.move(0, 0)
        program = self.session.start_program(self.binary, extra_env)
        self.addCleanup(program.stop)
        try:
            program.wait_window()
            wait_for(lambda: cover_shown(program), START_TIMEOUT, "the cover to be painted")
        except TimeoutError as error:
            self.fail(f"{error}; the program's stderr: {program.stderr()!r}")
        return program

    def wait(self, condition, timeout, what):
        """wait_for, failing the test (not erroring) when the bound passes."""
        try:
            return wait_for(condition, timeout, what)
        except TimeoutError as error:
            self.fail(str(error))

    def assertExitsWith(self, program, status):
        try:
            self.assertEqual(program.wait_exit(), status, program.stderr())
        except TimeoutError as error:
            self.fail(str(error))


def linux_only(reason):
    """Marks a test of what only the Linux build does; under Wine or in a page it is not run (nor
    counted as skipped, which CI takes for a failure)."""
    def mark(test):
        test.linux_only = reason
        return test
    return mark


def window_manager_only(reason):
    """Marks a test of the window manager's frame (its title bar, its buttons, minimizing); in a
    page, which draws its own title bar and has no window manager (launchers.WebLauncher), it is
    not run."""
    def mark(test):
        test.window_manager_only = reason
        return test
    return mark


def process_only(reason):
    """Marks a test that looks into the program's process (/proc); in a page, which is no process
    of its own (launchers.WebLauncher), it is not run."""
    def mark(test):
        test.process_only = reason
        return test
    return mark


def _test_classes(module):
    return [value for value in vars(module).values()
            if isinstance(value, type) and issubclass(value, unittest.TestCase)]


def _drop_tests(module, mark):
    for test_class in _test_classes(module):
        for name in [name for name, member in vars(test_class).items()
                     if getattr(member, mark, None)]:
            delattr(test_class, name)


SKIPPED = 77  # what CTest reads as a skipped test (SKIP_RETURN_CODE)


def main():
    """Runs the calling script's tests. The program under test is the first argument when that
    names a file, else $FOKARIUM_PROGRAM; `--launcher wine` (or $FOKARIUM_LAUNCHER) runs it under
    Wine, `--launcher web` in headless Chromium (the program is then the web build's index.html);
    other arguments go to unittest.

    Exits with 77 (skipped) when every test was skipped for something this machine lacks; under
    CI a skip fails the run instead, with a line saying what was skipped and why."""
    choose_launcher(os.environ.get("FOKARIUM_LAUNCHER", "native"))
    if "--launcher" in sys.argv[1:-1]:
        at = sys.argv.index("--launcher")
        choose_launcher(sys.argv[at + 1])
        del sys.argv[at:at + 2]
    if not on_linux():
        _drop_tests(sys.modules["__main__"], "linux_only")
    if not current_launcher().window_manager:
        _drop_tests(sys.modules["__main__"], "window_manager_only")
    if not current_launcher().process:
        _drop_tests(sys.modules["__main__"], "process_only")
    if len(sys.argv) > 1 and os.path.isfile(sys.argv[1]):
        ProgramTestCase.binary = os.path.abspath(sys.argv.pop(1))
    else:
        ProgramTestCase.binary = os.environ.get("FOKARIUM_PROGRAM")
    result = unittest.main(module="__main__", verbosity=2, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.skipped and under_ci():
        for test, reason in result.skipped:
            print(f"FAIL: skipped under CI=true: {test}: {reason}", file=sys.stderr)
        sys.exit(1)
    if result.testsRun and len(result.skipped) == result.testsRun:
        sys.exit(SKIPPED)
    sys.exit(0)
