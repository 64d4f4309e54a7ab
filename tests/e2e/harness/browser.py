"""The web build in a browser: the site served on 127.0.0.1 by packaging/web/serve_site.py, and
Debian's Chromium, headless, driven through chromedriver (python3-selenium). Chromium starts with
a fresh profile and without its own background traffic, so every request it makes is the page's.
"""

import os
import subprocess
import shutil
import tempfile

from .processes import Child, START_TIMEOUT, close_at_exit, missing, needs_commands, wait_for

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SERVER = os.path.join(REPO, "packaging", "web", "serve_site.py")
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
CHROMIUM_FLAGS = (
    "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-default-apps", "--disable-extensions", "--mute-audio", "--hide-scrollbars",
    # WebGL, through which Qt's page composites, in software.
    "--enable-unsafe-swiftshader",
)

# Recorded from the first script the page runs on: what the page logged, its errors, and any
# content security policy violation.
PAGE_WATCH = """
window.fokariumWatch = {logs: [], errors: [], violations: []};
for (const level of ["log", "warn", "error"]) {
    const original = console[level].bind(console);
    console[level] = (...parts) => { window.fokariumWatch.logs.push(parts.join(" ")); original(...parts); };
}
window.addEventListener("error", e => window.fokariumWatch.errors.push(String(e.message)));
window.addEventListener("unhandledrejection", e => window.fokariumWatch.errors.push(String(e.reason)));
document.addEventListener("securitypolicyviolation",
    e => window.fokariumWatch.violations.push(e.violatedDirective + " " + e.blockedURI));
"""


class SiteServer:
    """The site on a free port of 127.0.0.1, every request written to a log file."""

    def __init__(self, site):
        if not os.path.isfile(os.path.join(site, "index.html")):
            raise FileNotFoundError(f"no web build in {site} (bash tools/build-web.sh writes it)")
        self.folder = tempfile.mkdtemp(prefix="fokarium-site-")
        self.log = os.path.join(self.folder, "requests.log")
        open(self.log, "w").close()
        self.child = Child(["/usr/bin/python3", SERVER, site, "--port", "0", "--log", self.log],
                           env={"PATH": "/usr/bin:/bin"}, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
        close_at_exit(self)
        self.url = self.child.process.stdout.readline().strip()
        if not self.url.startswith("http://127.0.0.1:"):
            raise RuntimeError(f"the site's server did not start: {self.url!r}")

    def requests(self):
        """The request lines served so far."""
        with open(self.log) as log:
            return [line.rstrip("\n") for line in log]

    def close(self):
        self.child.stop()


class Browser:
    """Headless Chromium, its viewport `width` x `height` CSS pixels at `scale` device pixels
    each; `mobile` instead emulates a phone's screen (its width in CSS pixels)."""

    def __init__(self, width=1280, height=1024, mobile=None, scale=1):
        needs_commands(CHROMIUM, CHROMEDRIVER)
        try:
            from selenium import webdriver
            from selenium.webdriver.chrome.service import Service
        except ImportError:
            missing("python3-selenium is not installed")
        self.profile = tempfile.mkdtemp(prefix="fokarium-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in CHROMIUM_FLAGS:
            options.add_argument(flag)
        options.add_argument(f"--user-data-dir={self.profile}")
        options.add_argument(f"--window-size={width},{height}")
        # What the page writes to its console, for a test's failure message.
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        if mobile:
            options.add_experimental_option("mobileEmulation", {
                "deviceMetrics": {"width": mobile, "height": 2 * mobile, "pixelRatio": 3.0,
                                  "touch": True, "mobile": True}})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        close_at_exit(self)
        if not mobile:
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": scale, "mobile": False})
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PAGE_WATCH})

    def open(self, url):
        self.driver.get(url)

    def script(self, source, *args):
        return self.driver.execute_script(source, *args)

    def wait_started(self, timeout=START_TIMEOUT):
        """Waits until the program runs in the page; fails with what the page logged."""
        def started():
            return self.script("return document.documentElement.dataset.programStarted") == "true"
        try:
            wait_for(started, timeout, "the program to start in the page")
        except TimeoutError as error:
            raise AssertionError(f"{error}; the page: {self.watch()}") from None

    def watch(self):
        return self.script("return window.fokariumWatch")

    def close(self):
        if self.driver is None:
            return
        try:
            self.driver.quit()
        except Exception:  # the browser may be gone already; the test's outcome stands
            pass
        self.driver = None
        # The profile holds the page's cache (tens of MB); each browser has its own, so none stays.
        shutil.rmtree(self.profile, ignore_errors=True)
