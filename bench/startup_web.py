"""The start-up benchmark's web mode: the web build's page beside the empty window's page (the
same page around the empty window built for WebAssembly the same way), both served on 127.0.0.1
and visited in turn in one headless Chromium (the harness's web session).

  start     navigation -> the empty window's background / the program's red countdown painted:
            the first frame whose pixels show it, read from the canvas at the end of the browser's
            animation frame that drew it (the page's own clock)
  on screen the same, seen in the page's screenshots (for comparison: a screenshot waits for the
            page's thread, so it also counts whatever the program does right after that frame)
  transfer  the bytes of a first visit's files as transferred (gzip where the server sends it),
            the page's own count (Resource Timing's encodedBodySize)

Every visit is a first visit: the browser's cache and the site's storage (the service worker and
its copy of the files) are cleared before it.
"""

import base64
import time

from PIL import Image

from harness.form import COUNTDOWN, GROUP_BOX_ORIGIN
from harness.processes import wait_for
from harness.reading import count_pixels, has_ink, is_red, is_white
from harness.web import WebSession

START_TIMEOUT = 120.0  # generous: the machine may be shared, and swiftshader is slow
POLL_INTERVAL = 0.005  # each screenshot takes longer than this already

# Where both look: the countdown label in the canvas, the window's client area. Before the
# program's first picture the page's white window shows there.
COUNTDOWN_IN_WINDOW = COUNTDOWN.moved(*GROUP_BOX_ORIGIN)

# Put in every page before its own scripts: after each animation frame's callbacks, while the frame
# just drawn is still in the canvas's drawing buffer, it copies the watched area of the program's
# canvas (in the canvas's pixels, rows from the bottom, RGBA) with the frame's time, whenever it
# differs from the last copy. A frame in which nothing was drawn reads as transparent and is left
# out: every pixel Qt draws is opaque.
FRAME_WATCH = """(() => {
    const area = %s;
    const frames = window.fokariumBenchFrames = [];
    let context = null;
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (...options) {
        const made = getContext.apply(this, options);
        if (this.id === "program" && made) {
            context = made;
        }
        return made;
    };
    let last = "";
    function copyArea() {
        if (!context || frames.length >= 500) {
            return;
        }
        const pixels = new Uint8Array(area[2] * area[3] * 4);
        context.readPixels(area[0], context.drawingBufferHeight - area[1] - area[3], area[2],
                           area[3], context.RGBA, context.UNSIGNED_BYTE, pixels);
        if (pixels.some((value, index) => index %% 4 === 3 && value !== 255)) {
            return;
        }
        const data = btoa(String.fromCharCode(...pixels));
        if (data !== last) {
            last = data;
            frames.push({time: performance.now(), pixels: data});
        }
    }
    const request = window.requestAnimationFrame;
    window.requestAnimationFrame = function (callback) {
        return request.call(window, (time) => {
            callback(time);
            copyArea();
        });
    };
})();"""

FIRST_VISIT_BYTES = (
    "return performance.getEntriesByType('navigation').concat("
    "performance.getEntriesByType('resource')).reduce((sum, e) => sum + e.encodedBodySize, 0)")


def frame_image(frame, width, height):
    """A copied area as an RGB image, top row first."""
    rgba = Image.frombytes("RGBA", (width, height), base64.b64decode(frame["pixels"]))
    return rgba.transpose(Image.Transpose.FLIP_TOP_BOTTOM).convert("RGB")


def countdown_painted(image):
    """The red "10" of a cover painted in time (a slower start would show a "9")."""
    return has_ink(image, keep=is_red)


def background_painted(image):
    """The empty window's background in place of the page's white."""
    return count_pixels(image, is_white) == 0


class WebBench:
    def __init__(self, args):
        self.args = args
        self.session = WebSession()
        self.driver = self.session.driver
        area = COUNTDOWN_IN_WINDOW.scaled(self.session.scale)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": FRAME_WATCH % [area.left, area.top, area.width, area.height]})

    def close(self):
        self.session.close()

    def forget(self, url):
        """Leaves the page (ending its program) and clears what a visit leaves behind."""
        self.driver.get("about:blank")
        self.driver.execute_cdp_cmd("Network.clearBrowserCache", {})
        self.driver.execute_cdp_cmd("Storage.clearDataForOrigin",
                                    {"origin": url.rstrip("/"), "storageTypes": "all"})

    def first_painted_frame_ms(self, painted):
        """The page's time of the first frame whose watched area passes `painted`, or None."""
        area = COUNTDOWN_IN_WINDOW.scaled(self.session.scale)
        frames = self.driver.execute_script("return window.fokariumBenchFrames || []")
        for frame in frames:
            if painted(frame_image(frame, area.width, area.height)):
                return frame["time"]
        return None

    def visit(self, site, painted, what):
        url = self.session.serve(site)
        self.forget(url)
        started = time.monotonic()
        self.driver.execute_cdp_cmd("Page.navigate", {"url": url})
        screen = wait_for(lambda: self.session.element_rect("screen"), START_TIMEOUT,
                          "the page's window", interval=POLL_INTERVAL)
        area = COUNTDOWN_IN_WINDOW.moved(screen.left, screen.top)
        wait_for(lambda: painted(self.session.screenshot(area)), START_TIMEOUT, what,
                 interval=POLL_INTERVAL)
        on_screen = time.monotonic() - started
        painted_ms = wait_for(lambda: self.first_painted_frame_ms(painted), START_TIMEOUT,
                              f"a frame with {what} in the canvas")
        # The end screen's grey in place of the window would pass for a background.
        ended = self.driver.execute_script("return document.documentElement.dataset.exitCode")
        if ended is not None:
            raise RuntimeError(f"the page's program ended (exit code {ended}) before {what}")
        # The page has asked for every file of its start by now; the worker's copy of them is no
        # request of the page's.
        wait_for(lambda: self.driver.execute_script("return document.readyState") == "complete",
                 START_TIMEOUT, "the page's load")
        sample = {"start_ms": painted_ms, "on_screen_ms": on_screen * 1000,
                  "transfer_bytes": self.driver.execute_script(FIRST_VISIT_BYTES)}
        self.forget(url)
        return sample

    def run_empty(self):
        return self.visit(self.args.empty, background_painted, "the empty window's background")

    def run_program(self):
        return self.visit(self.args.program, countdown_painted, "the red countdown")


def summarise(empty, program, median):
    medians = {
        "empty_start_ms": median(empty, "start_ms"),
        "program_start_ms": median(program, "start_ms"),
        "empty_on_screen_ms": median(empty, "on_screen_ms"),
        "program_on_screen_ms": median(program, "on_screen_ms"),
        "empty_transfer_bytes": median(empty, "transfer_bytes"),
        "program_transfer_bytes": median(program, "transfer_bytes"),
    }
    ratios = {
        "start": medians["program_start_ms"] / medians["empty_start_ms"],
        "on_screen": medians["program_on_screen_ms"] / medians["empty_on_screen_ms"],
        "transfer": medians["program_transfer_bytes"] / medians["empty_transfer_bytes"],
    }
    return medians, ratios


def table(medians, ratios):
    """The rows of the printed table: figure, empty window, Fokarium, ratio."""
    return [
        ("navigation -> background (empty) / red \"10\" painted (program)",
         f"{medians['empty_start_ms']:.0f} ms", f"{medians['program_start_ms']:.0f} ms",
         f"{ratios['start']:.2f} x"),
        ("the same, seen in a screenshot", f"{medians['empty_on_screen_ms']:.0f} ms",
         f"{medians['program_on_screen_ms']:.0f} ms", f"{ratios['on_screen']:.2f} x"),
        ("files of a first visit, as transferred",
         f"{medians['empty_transfer_bytes'] / 1e6:.2f} MB",
         f"{medians['program_transfer_bytes'] / 1e6:.2f} MB", f"{ratios['transfer']:.2f} x"),
    ]
