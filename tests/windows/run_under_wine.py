"""Runs a Windows test program under Wine, on an X server and in a Wine prefix of its own, and
exits with its exit status: the Windows build's CMAKE_CROSSCOMPILING_EMULATOR, through which CTest
and GoogleTest's discovery run the unit tests.

Usage: run_under_wine.py PROGRAM.exe [ARGUMENTS...]
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness.launchers import choose_launcher, current_launcher  # noqa: E402
from harness.processes import MissingTool  # noqa: E402
from harness.testcase import SKIPPED  # noqa: E402
from harness.xsession import XSession  # noqa: E402


def main():
    program, arguments = sys.argv[1], sys.argv[2:]
    choose_launcher("wine")
    try:
        with XSession() as session:
            command, env = current_launcher().command(
                session, program, session.environment({"QT_QPA_PLATFORM": "windows"}))
            result = subprocess.run(command + arguments, env=env, stdin=subprocess.DEVNULL,
                                    timeout=600)
            if result.returncode < 0:  # Wine itself, not the Windows program, died of a signal
                print(f"wine ended by signal {-result.returncode}", file=sys.stderr)
                return 1
            return result.returncode
    except MissingTool as error:
        print(error, file=sys.stderr)
        return 1
    except unittest.SkipTest as error:  # a tool that is missing, outside CI
        print(f"skipped: {error}", file=sys.stderr)
        return SKIPPED


if __name__ == "__main__":
    sys.exit(main())
