#!/usr/bin/python3
"""Start-up, memory and idle CPU of Fokarium beside an empty Qt Widgets window.

Starts an X server of its own (Xvfb on a free display, openbox managing it) and, alternating the
two programs, starts each one warm-up + N times and measures:

  start      exec -> the empty window is viewable / the program's cover shows its red "10"
             (read back from the X server: the countdown's red pixels, not a flag of the program)
  rss        resident memory 1.5 s after exec (VmRSS), both programs
  cpu_cover  the program's CPU time from 1 s to 9 s after exec, while the cover animates
  cpu_after  the program's CPU time once the cover has gone (the hidden animation runs on)

and with --long the program's resident memory over an hour. With --launcher wine it measures the
Windows build (fokarium.exe beside the empty window cross-built the same way) under Wine, in a
prefix of the session's own with its wineserver kept running, so that neither program pays for
starting it; memory and CPU are then those of the Windows processes (wineserver's own are not
counted, for either program). With --launcher web it measures the web build's page beside the
empty window's in headless Chromium: from the navigation to the first picture, and the transfer
of a first visit (bench/startup_web.py). Prints each figure's median and the
ratios to the empty window, and writes them all as JSON. It judges nothing: it fails only when a
figure cannot be measured (a window that never shows, a countdown that never appears).

Usage: bench/startup_bench.py [--runs 9] [--warmup 1] [--json FILE] [--long]
       [--launcher wine|web] [--program PATH --empty PATH | --build-dir DIR]
       (for the web: --program and --empty are the two sites' folders)
"""

import argparse
import atexit
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "e2e"))
from harness.form import COUNTDOWN, GROUP_BOX_ORIGIN  # noqa: E402
from harness.launchers import LAUNCHERS, choose_launcher, current_launcher, on_windows  # noqa: E402
from harness.processes import Child, resident_kb, wait_for  # noqa: E402
from harness.reading import has_ink, is_red  # noqa: E402
from harness.wine import wine_prefix  # noqa: E402
from harness.xsession import XSession  # noqa: E402
from startup_web import WebBench, summarise as web_summarise, table as web_table  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

# The countdown label in the window's client area.
COUNTDOWN_IN_WINDOW = COUNTDOWN.moved(*GROUP_BOX_ORIGIN)

START_TIMEOUT = 60.0  # generous: the machine may be shared
POLL_INTERVAL = 0.002


def sleep_until(moment):
    delay = moment - time.monotonic()
    if delay > 0:
        time.sleep(delay)


def countdown_shown(client, window):
    """Whether the countdown area shows red digits: the "10" of a cover painted in time (a start
    slower than the first tick would show a "9")."""
    image = client.grab_window_image(window, COUNTDOWN_IN_WINDOW)
    return image is not None and has_ink(image, keep=is_red)


def countdown_gone(client, window):
    image = client.grab_window_image(window, COUNTDOWN_IN_WINDOW)
    return image is not None and not has_ink(image, keep=is_red, at_least=1)


def cpu_seconds(pid):
    """utime + stime of the whole process (all its threads), in seconds."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # fields 14 and 15 of stat


class Bench:
    def __init__(self, session, args):
        self.session = session
        self.client = session.client
        self.args = args

    def start(self, binary):
        runtime = tempfile.mkdtemp(prefix="runtime-", dir=self.session.home)
        os.chmod(runtime, 0o700)
        env = self.session.environment({"XDG_RUNTIME_DIR": runtime})
        command, env = current_launcher().command(self.session, binary, env)
        child = Child(command, env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL)
        # Popen returns once the exec has succeeded: the clock starts there, not at the fork,
        # which is slow from a large process and would add the same time to both programs.
        started = time.monotonic()
        return child, started

    def window_of(self, child, started):
        window = wait_for(lambda: self.client.managed_window_of(child.pid), START_TIMEOUT,
                          "the window to be managed", interval=POLL_INTERVAL)
        wait_for(lambda: self.client.viewable(window), START_TIMEOUT, "the window to show",
                 interval=POLL_INTERVAL)
        return window, time.monotonic() - started

    def run_empty(self):
        child, started = self.start(self.args.empty)
        try:
            _, viewable = self.window_of(child, started)
            sleep_until(started + 1.5)
            return {"start_ms": viewable * 1000, "rss_kb": resident_kb(child.pid)}
        finally:
            child.stop()

    def run_program(self):
        child, started = self.start(self.args.program)
        pid = child.pid
        try:
            window, viewable = self.window_of(child, started)
            wait_for(lambda: countdown_shown(self.client, window), START_TIMEOUT,
                     "the red countdown", interval=POLL_INTERVAL)
            painted = time.monotonic() - started
            # The CPU window opens 1 s after exec, or as soon as the cover is up if that is later.
            sleep_until(started + 1.0)
            cover_from, cover_cpu_from = time.monotonic(), cpu_seconds(pid)
            sleep_until(started + 1.5)
            rss = resident_kb(pid)
            sleep_until(started + 9.0)
            cover_to, cover_cpu_to = time.monotonic(), cpu_seconds(pid)
            wait_for(lambda: countdown_gone(self.client, window), START_TIMEOUT,
                     "the cover to go", interval=0.1)
            time.sleep(1.0)  # the last repaints of the grid
            after_from, after_cpu_from = time.monotonic(), cpu_seconds(pid)
            time.sleep(self.args.after_cover_seconds)
            after_to, after_cpu_to = time.monotonic(), cpu_seconds(pid)
            return {
                "viewable_ms": viewable * 1000,
                "start_ms": painted * 1000,
                "rss_kb": rss,
                "cpu_cover_percent":
                    100 * (cover_cpu_to - cover_cpu_from) / (cover_to - cover_from),
                "cpu_after_percent":
                    100 * (after_cpu_to - after_cpu_from) / (after_to - after_from),
            }
        finally:
            child.stop()

    def watch_memory(self, minutes):
        """The program's resident memory sampled every 30 s for `minutes`; growth is the last
        sample against the one a minute in, when the cover has gone."""
        child, started = self.start(self.args.program)
        try:
            self.window_of(child, started)
            samples = []
            moment = started + 30
            while moment <= started + minutes * 60 + 0.5:
                sleep_until(moment)
                samples.append({"seconds": round(moment - started), "rss_kb": resident_kb(child.pid)})
                moment += 30
            baseline = next((s["rss_kb"] for s in samples if s["seconds"] >= 60), samples[0]["rss_kb"])
            return {"minutes": minutes, "samples": samples,
                    "growth_kb": samples[-1]["rss_kb"] - baseline,
                    "peak_growth_kb": max(s["rss_kb"] for s in samples) - baseline}
        finally:
            child.stop()


# Per launcher: the default build tree, and the targets and paths of the program and the empty
# window in it.
BUILDS = {
    "native": ("release", {"fokarium": "app/fokarium",
                           "fokarium_empty_window": "bench/fokarium_empty_window"}),
    "wine": ("windows", {"fokarium": "app/fokarium.exe",
                         "fokarium_empty_window": "bench/fokarium_empty_window.exe"}),
    "web": ("web", {"fokarium_site": "site",
                    "fokarium_empty_window_site": "bench/empty-window-site"}),
}


def build(build_dir):
    """The two programs, built by the project's CMake in build_dir (configured if it is not; the
    Windows and web builds are configured by tools/build-windows.sh and tools/build-web.sh)."""
    default, targets = BUILDS[current_launcher().name]
    build_dir = build_dir or os.path.join(SOURCE_DIR, "build", default)
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", SOURCE_DIR, "-B", build_dir,
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], check=True)
    subprocess.run(["cmake", "--build", build_dir, "--target", *targets], check=True)
    return tuple(os.path.join(build_dir, path) for path in targets.values())


def median(samples, key):
    return statistics.median(sample[key] for sample in samples)


def summarise(empty, program):
    medians = {
        "empty_start_ms": median(empty, "start_ms"),
        "empty_rss_kb": median(empty, "rss_kb"),
        "program_viewable_ms": median(program, "viewable_ms"),
        "program_start_ms": median(program, "start_ms"),
        "program_rss_kb": median(program, "rss_kb"),
        "program_cpu_cover_percent": median(program, "cpu_cover_percent"),
        "program_cpu_after_percent": median(program, "cpu_after_percent"),
    }
    ratios = {
        "start": medians["program_start_ms"] / medians["empty_start_ms"],
        "viewable": medians["program_viewable_ms"] / medians["empty_start_ms"],
        "rss": medians["program_rss_kb"] / medians["empty_rss_kb"],
        "rss_extra_mb": (medians["program_rss_kb"] - medians["empty_rss_kb"]) / 1024,
    }
    return medians, ratios


def desktop_table(medians, ratios, memory_watch):
    """The rows of the printed table: figure, empty window, Fokarium, ratio."""
    rows = [
        ("exec -> viewable (empty) / red \"10\" painted (program)",
         f"{medians['empty_start_ms']:.0f} ms", f"{medians['program_start_ms']:.0f} ms",
         f"{ratios['start']:.2f} x"),
        ("exec -> window viewable", f"{medians['empty_start_ms']:.0f} ms",
         f"{medians['program_viewable_ms']:.0f} ms", f"{ratios['viewable']:.2f} x"),
        ("resident memory 1.5 s after start", f"{medians['empty_rss_kb'] / 1024:.1f} MB",
         f"{medians['program_rss_kb'] / 1024:.1f} MB", f"+ {ratios['rss_extra_mb']:.1f} MB"),
        ("CPU while the cover animates (1 s to 9 s)", "",
         f"{medians['program_cpu_cover_percent']:.2f} % of a core", ""),
        ("CPU once the cover has gone", "",
         f"{medians['program_cpu_after_percent']:.2f} % of a core", ""),
    ]
    if memory_watch:
        rows.append((f"resident memory growth over {memory_watch['minutes']} min", "",
                     f"{memory_watch['growth_kb'] / 1024:+.2f} MB "
                     f"(peak {memory_watch['peak_growth_kb'] / 1024:+.2f} MB)", ""))
    return rows


def print_table(rows):
    widths = [max(len(row[i]) for row in rows) for i in range(4)]
    header = ("figure (median)", "empty window", "Fokarium", "ratio")
    widths = [max(w, len(h)) for w, h in zip(widths, header)]
    for row in (header,) + tuple(rows):
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=9, help="measured starts of each program")
    parser.add_argument("--warmup", type=int, default=1, help="starts of each left out first")
    parser.add_argument("--after-cover-seconds", type=float, default=20.0,
                        help="how long the CPU is watched once the cover has gone")
    parser.add_argument("--long", action="store_true",
                        help="also watch the program's resident memory for an hour")
    parser.add_argument("--long-minutes", type=float, default=60.0)
    parser.add_argument("--json", default="startup-bench.json", help="where the figures go")
    parser.add_argument("--program", help="the fokarium binary (else built in --build-dir)")
    parser.add_argument("--empty", help="the fokarium_empty_window binary")
    parser.add_argument("--build-dir", help="where the two programs are built (build/release, "
                        "build/windows with --launcher wine, build/web with --launcher web)")
    parser.add_argument("--launcher", default="native", choices=tuple(LAUNCHERS),
                        help="wine: the Windows build, under Wine; web: the page, in Chromium")
    args = parser.parse_args()
    choose_launcher(args.launcher)
    if not args.program or not args.empty:
        args.program, args.empty = build(args.build_dir)

    web = current_launcher().name == "web"
    if web:
        if args.long:
            parser.error("--long watches a process's memory: not in a page")
        bench = WebBench(args)
        atexit.register(bench.close)
    else:
        session = XSession(window_manager=True)
        atexit.register(session.close)
        if on_windows():
            wine = wine_prefix(session)
            session.start(["wineserver", "--persistent", "--foreground"],
                          extra_env=wine.environment())
        bench = Bench(session, args)
    load_before = os.getloadavg()
    empty, program = [], []
    for round_number in range(args.warmup + args.runs):
        measured = round_number >= args.warmup
        empty_sample, program_sample = bench.run_empty(), bench.run_program()
        if measured:
            empty.append(empty_sample)
            program.append(program_sample)
        print(f"round {round_number + 1} of {args.warmup + args.runs}"
              f"{'' if measured else ' (warm-up)'}: empty window {empty_sample['start_ms']:.0f} ms,"
              f" Fokarium {program_sample['start_ms']:.0f} ms", file=sys.stderr)
    memory_watch = None
    if web:
        medians, ratios = web_summarise(empty, program, median)
        print_table(web_table(medians, ratios))
    else:
        medians, ratios = summarise(empty, program)
        memory_watch = bench.watch_memory(args.long_minutes) if args.long else None
        print_table(desktop_table(medians, ratios, memory_watch))
    result = {
        "runs": args.runs, "warmup": args.warmup,
        "after_cover_seconds": args.after_cover_seconds,
        "cores": os.cpu_count(), "load_average_before": load_before,
        "load_average_after": os.getloadavg(),
        "medians": medians, "ratios": ratios,
        "samples": {"empty": empty, "program": program},
        "memory_watch": memory_watch,
    }
    with open(args.json, "w") as out:
        json.dump(result, out, indent=2)
    print(f"figures written to {args.json}")


if __name__ == "__main__":
    main()
