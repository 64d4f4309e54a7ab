"""The program on Wayland through Qt's Wayland platform, under Weston. Weston's headless backend
has no seat, so no key can reach a client there: the headless run checks that the program starts
and shows its window under its application id; a second run, under Weston's X11 backend inside
Xvfb, presses Esc through the X server and checks that the program ends with status 0."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness.processes import START_TIMEOUT, Child, clean_environment, wait_for  # noqa: E402
from harness.testcase import ProgramTestCase, main  # noqa: E402
from harness.wayland import (COVER_PIXELS, Compositor, full_leak_stacks,  # noqa: E402
                             white_pixels)
from harness.xsession import XSession  # noqa: E402

APP_ID = os.environ.get("FOKARIUM_APP_ID", "io.github.fokarium.Fokarium")


class Wayland(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="fokarium-wayland-")
        self.addCleanup(scratch.cleanup)
        self.folder = scratch.name

    def start_program(self, compositor, **options):
        program = Child([ProgramTestCase.binary], full_leak_stacks(compositor.client_env),
                        stdin=subprocess.DEVNULL, **options)
        self.addCleanup(program.stop)
        return program

    def test_starts_and_shows_its_window_under_the_headless_backend(self):
        compositor = Compositor("headless", clean_environment(self.folder), self.folder)
        self.addCleanup(compositor.close)
        shots = os.path.join(self.folder, "shots")
        os.mkdir(shots)
        self.assertLess(white_pixels(compositor.screenshot(shots)), COVER_PIXELS // 2)
        protocol_log = os.path.join(self.folder, "client.log")
        with open(protocol_log, "w") as log:
            compositor.client_env["WAYLAND_DEBUG"] = "client"
            program = self.start_program(compositor, stdout=log, stderr=log)
        wait_for(lambda: white_pixels(compositor.screenshot(shots)) >= COVER_PIXELS,
                 START_TIMEOUT, "the window with its white cover on the compositor's output")
        self.assertTrue(program.running(), "the program runs on")
        with open(protocol_log, errors="replace") as log:
            messages = log.read()
        self.assertIn(f'set_app_id("{APP_ID}")', messages)
        self.assertIn("xdg_toplevel", messages)

    def test_ends_on_esc_with_status_0(self):
        with XSession(window_manager=False) as session:
            compositor = Compositor("x11", session.environment(), self.folder)
            self.addCleanup(compositor.close)
            compositor.client_env.pop("DISPLAY")  # the program must not fall back to X11
            errors = os.path.join(self.folder, "program.err")
            with open(errors, "wb") as stream:
                program = self.start_program(compositor, stdout=subprocess.DEVNULL,
                                             stderr=stream)
            wait_for(lambda: white_pixels(session.screenshot()) >= COVER_PIXELS, START_TIMEOUT,
                     "the window inside weston's window")
            # The pointer inside weston's window gives it the X keyboard focus; weston gives
            # the program's new window its own.
            session.move(512, 384)
            session.key("Escape")
            status = program.wait_exit(START_TIMEOUT)
            with open(errors, errors="replace") as stream:
                self.assertEqual(status, 0, stream.read())  # a sanitizer's report, if any


if __name__ == "__main__":
    main()
