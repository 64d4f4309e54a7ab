#!/usr/bin/python3
"""The page around the web build, in headless Chromium: it starts the program and shows its
countdown, ends with an end screen whose one button starts again, starts offline after one visit,
asks no other origin and nothing after its files, stores nothing, passes its own content security
policy, and on a phone's narrow screen shows the whole window scaled down, at the screen's own
resolution, where a tap on the enter picture enters.

Usage: test_page.py SITE_FOLDER
"""
import io
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from harness.browser import Browser, SiteServer  # noqa: E402
from harness.processes import START_TIMEOUT, wait_for  # noqa: E402

SITE = sys.argv.pop(1) if len(sys.argv) > 1 else None
CAPTION = "Fokarium - 注意力训练 v1.0"
# The files of a first visit, at most (gzip as served): the goal, 4.5 MB (docs/web.md says what
# is in it), and the older, looser bound of 5.3 MB.
FIRST_VISIT_BYTES = 4_500_000
FIRST_VISIT_TODAY_BYTES = 5_300_000


def red_pixels(browser):
    """The countdown's red (255, 0, 0 as drawn) in a screenshot of the program's canvas."""
    from PIL import Image
    canvas = browser.driver.find_element("id", "program")
    image = Image.open(io.BytesIO(canvas.screenshot_as_png)).convert("RGB")
    return sum(1 for r, g, b in image.getdata() if r > 200 and g < 60 and b < 60)


class PageTest(unittest.TestCase):
    def setUp(self):
        self.server = SiteServer(SITE)
        self.addCleanup(self.server.close)

    def browser(self, **options):
        browser = Browser(**options)
        self.addCleanup(browser.close)
        return browser

    def start(self, browser):
        browser.open(self.server.url)
        browser.wait_started()
        wait_for(lambda: red_pixels(browser) > 20, START_TIMEOUT, "the red countdown")

    def test_shows_the_program_under_the_pages_title_bar(self):
        browser = self.browser()
        self.start(browser)
        self.assertEqual(browser.script("return document.title"), CAPTION)
        self.assertEqual(browser.script("return document.getElementById('caption').textContent"),
                         CAPTION)
        size = browser.script("const r = document.getElementById('program')"
                              ".getBoundingClientRect(); return [r.width, r.height]")
        self.assertEqual(size, [582, 640])
        icons = browser.script("return Array.from(document.querySelectorAll('link[rel=icon]'),"
                               " l => l.getAttribute('href'))")
        self.assertIn("icons/16x16.png", icons)
        self.assertEqual(browser.watch()["errors"], [])

    def test_the_close_button_ends_it_and_start_again_starts_it_anew(self):
        browser = self.browser()
        self.start(browser)
        browser.driver.find_element("id", "close").click()
        wait_for(lambda: browser.script("return document.documentElement.dataset.exitCode"),
                 START_TIMEOUT, "the program's end")
        self.assertEqual(browser.script("return document.documentElement.dataset.exitCode"), "0")
        self.assertTrue(browser.driver.find_element("id", "ended").is_displayed())
        self.assertFalse(browser.driver.find_element("id", "window").is_displayed())
        browser.driver.find_element("id", "start-again").click()
        browser.wait_started()
        wait_for(lambda: red_pixels(browser) > 20, START_TIMEOUT, "the red countdown again")
        self.assertIsNone(browser.script("return document.documentElement.dataset.exitCode"))

    def test_starts_offline_after_one_visit(self):
        browser = self.browser()
        self.start(browser)
        wait_for(lambda: browser.script("return !!navigator.serviceWorker.controller") or
                 browser.script("return navigator.serviceWorker.ready.then(() => true)") and
                 self.cached(browser), START_TIMEOUT, "the program's files to be kept")
        self.server.close()  # the network is gone
        browser.driver.refresh()
        browser.wait_started()
        wait_for(lambda: red_pixels(browser) > 20, START_TIMEOUT, "the red countdown offline")

    @staticmethod
    def cached(browser):
        return browser.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "caches.keys().then(names => Promise.all(names.map(n => caches.open(n)"
            ".then(c => c.match('fokarium.wasm'))))).then(found => done(found.some(Boolean)));")

    def test_asks_only_its_own_origin_only_while_loading_and_stores_nothing(self):
        browser = self.browser()
        self.start(browser)
        # Served whole: the page's files, and nothing else, and none twice.
        wait_for(lambda: self.cached(browser), START_TIMEOUT, "the worker's copy of the files")
        served = len(self.server.requests())
        time.sleep(3)  # the countdown runs, the picture animates: no request meanwhile
        self.assertEqual(self.server.requests()[served:], [])
        origin = self.server.url.rstrip("/")
        resources = browser.script(
            "return performance.getEntriesByType('resource').map(e => e.name)")
        self.assertTrue(resources)
        self.assertEqual([r for r in resources if not r.startswith(origin + "/")], [])
        self.assertEqual(browser.script("return document.cookie"), "")
        self.assertEqual(browser.script("return localStorage.length + sessionStorage.length"), 0)
        databases = browser.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "indexedDB.databases().then(d => done(d.map(x => x.name)));")
        self.assertEqual(databases, [])
        self.assertEqual(browser.watch()["violations"], [], "content security policy")

    def first_visit(self):
        """The files of a first visit: [(address, bytes as transferred)], largest first."""
        browser = self.browser()
        self.start(browser)
        sizes = browser.script(
            "return performance.getEntriesByType('navigation').concat("
            "performance.getEntriesByType('resource')).map(e => [e.name, e.encodedBodySize])")
        self.assertIn("fokarium.wasm", " ".join(name for name, _ in sizes))
        return sorted(sizes, key=lambda s: -s[1])

    def test_a_first_visit_transfers_no_more_than_it_does_now(self):
        sizes = self.first_visit()
        self.assertLessEqual(sum(size for _, size in sizes), FIRST_VISIT_TODAY_BYTES, sizes[:5])

    def test_a_first_visit_transfers_at_most_4_5_mb(self):
        sizes = self.first_visit()
        self.assertLessEqual(sum(size for _, size in sizes), FIRST_VISIT_BYTES, sizes[:5])

    def test_a_narrow_screen_shows_the_whole_window_scaled_down_sharply(self):
        browser = self.browser(mobile=360)
        self.start(browser)
        layout = browser.script(
            "const w = document.getElementById('window').getBoundingClientRect();"
            "return [document.documentElement.clientWidth, w.left, w.right,"
            " window.visualViewport.scale, window.devicePixelRatio,"
            " document.getElementById('program').width]")
        page_width, left, right, scale, ratio, canvas_width = layout
        self.assertGreaterEqual(left, 0)
        self.assertLessEqual(right, page_width, "the whole window is on the page")
        self.assertLessEqual(page_width * scale, 360 + 1, "and the page fits the screen")
        # Drawn at the screen's own resolution: one canvas pixel for each of the screen's pixels
        # that the scaled-down window covers, not stretched from fewer.
        self.assertEqual(ratio, 3.0)
        self.assertAlmostEqual(canvas_width, 582 * ratio * scale, delta=1)
        # A finger's tap on the enter picture (left 1 + 246, top 482, 80 x 80 in the window)
        # enters: the cover, and its countdown with it, goes at once, long before the countdown
        # could end it.
        left, top = browser.script("const r = document.getElementById('program')"
                                   ".getBoundingClientRect(); return [r.left, r.top]")
        x, y = left + 1 + 246 + 40, top + 482 + 40
        browser.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        browser.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": "touchEnd", "touchPoints": []})
        wait_for(lambda: red_pixels(browser) == 0, 5.0, "the cover to go after the tap")


if __name__ == "__main__":
    unittest.main()
