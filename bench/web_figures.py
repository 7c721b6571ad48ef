#!/usr/bin/env python3
"""Size and speed of the web build in headless Chromium (docs/WEB.md has the figures):

- the download: each file of build-web/ as served, and gzip-compressed (as a web host sends it);
- the time to the first frame: from the start of the page's navigation to the game's
  "first frame drawn" line, over loopback (no network time), a fresh browser profile each run;
- frame CPU: the page's main-thread busy time per animation frame (Chromium's TaskDuration
  over the frames counted), on a level's board at rest and while autoplay plays.

    python3 bench/web_figures.py build-web [--runs 3] [--size 540x960] [--extra '&software=1']
        [--desktop build/bin/harfriz]

With --desktop, the same figures of the desktop game beside them, on SDL's offscreen driver:
its own "first frame drawn" time, and the process's CPU time per frame (the difference
between a run of 900 frames and one of 300, so start-up drops out) on the same level.
"""
import argparse
import gzip
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
from browser_test import load_server_module  # noqa: E402
from cdp import Browser  # noqa: E402

# Counts animation frames and notes when the first frame line is logged.
PROBE = """
window.__frames = 0;
(function () {
  var raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function (cb) {
    return raf(function (t) { window.__frames++; cb(t); });
  };
  ['log', 'warn'].forEach(function (kind) {
    var original = console[kind].bind(console);
    console[kind] = function () {
      var text = Array.prototype.join.call(arguments, ' ');
      if (window.__firstFrameMs === undefined && text.indexOf('first frame drawn') >= 0)
        window.__firstFrameMs = performance.now();
      original.apply(null, arguments);
    };
  });
})();
"""


def metric(browser, name):
    for m in browser.send("Performance.getMetrics")["metrics"]:
        if m["name"] == name:
            return m["value"]
    return 0.0


def frame_cpu(browser, seconds):
    """Milliseconds of main-thread work per frame over `seconds`, and the frame rate."""
    t0, f0, w0 = metric(browser, "Timestamp"), browser.evaluate("window.__frames"), metric(browser, "TaskDuration")
    time.sleep(seconds)
    t1, f1, w1 = metric(browser, "Timestamp"), browser.evaluate("window.__frames"), metric(browser, "TaskDuration")
    frames = max(1, f1 - f0)
    return 1000.0 * (w1 - w0) / frames, frames / max(1e-9, t1 - t0)


def open_page(url, width, height):
    b = Browser(width=width, height=height)
    b.open_page()
    b.send("Performance.enable")
    b.send("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
    b.navigate(url)
    return b


def wait_for(browser, expression, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        v = browser.evaluate(expression)
        if v is not None:
            return v
        time.sleep(0.1)
    raise RuntimeError(f"{expression} did not come within {seconds} s")


def desktop_run(exe, frames, size, args):
    """(CPU seconds, first-frame milliseconds) of one run of the desktop game."""
    data = tempfile.mkdtemp(prefix="harfriz-desktop-")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    p = subprocess.run([exe, "--data-dir", data, "--size", size, "--frames", str(frames), *args],
                       env=env, capture_output=True, text=True, timeout=600)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    shutil.rmtree(data, ignore_errors=True)
    m = re.search(r"first frame drawn (\d+) ms", p.stdout + p.stderr)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu, int(m.group(1)) if m else None


def desktop_figures(exe, size, runs):
    level = ["--chapter", "1", "--level", "3", "--seed", "7", "--today", "2026-01-10"]
    firsts = [desktop_run(exe, 1, size, ["--seed", "7", "--today", "2026-01-10"])[1] for _ in range(runs)]
    print(f"desktop time to first frame: median {statistics.median(firsts):.0f} ms "
          f"({', '.join(str(v) for v in firsts)}), counted from the program's start")
    short, _ = desktop_run(exe, 300, size, level)
    long, _ = desktop_run(exe, 900, size, level)
    print(f"desktop frame CPU, level board: {1000 * (long - short) / 600:.2f} ms a frame "
          "(frames capped at 120 a second)")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--size", default="540x960")
    ap.add_argument("--desktop", help="the desktop game, for its figures beside the page's")
    ap.add_argument("--extra", default="", help="more of the query for the frame figures, e.g. '&software=1'")
    a = ap.parse_args()
    width, height = (int(v) for v in a.size.split("x"))

    total = total_gz = 0
    print("download:")
    for name in ("index.html", "harfriz.js", "harfriz.wasm", "harfriz.data"):
        data = open(os.path.join(a.build, name), "rb").read()
        gz = len(gzip.compress(data, 9))
        total, total_gz = total + len(data), total_gz + gz
        print(f"  {name:12} {len(data) / 1e6:7.2f} MB, {gz / 1e6:6.2f} MB gzip")
    print(f"  {'all':12} {total / 1e6:7.2f} MB, {total_gz / 1e6:6.2f} MB gzip")

    server = load_server_module().make_server(a.build, 0, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    try:
        firsts = []
        for _ in range(a.runs):
            b = open_page(base + "?seed=7&today=2026-01-10", width, height)
            try:
                firsts.append(wait_for(b, "window.__firstFrameMs", 120))
            finally:
                b.close()
        print(f"time to first frame: median {statistics.median(firsts):.0f} ms "
              f"({', '.join(f'{v:.0f}' for v in firsts)}) over loopback")

        b = open_page(base + "?chapter=1&level=3&seed=7&today=2026-01-10" + a.extra, width, height)
        try:
            wait_for(b, "window.__firstFrameMs", 120)
            time.sleep(5)  # the chunk's words have dropped
            ms, fps = frame_cpu(b, 5)
            print(f"frame CPU, level board at rest: {ms:.2f} ms a frame at {fps:.0f} frames/s")
        finally:
            b.close()
        b = open_page(base + "?autoplay=3&seed=7&today=2026-01-10" + a.extra, width, height)
        try:
            wait_for(b, "window.__firstFrameMs", 120)
            time.sleep(3)
            ms, fps = frame_cpu(b, 8)
            print(f"frame CPU, autoplay playing: {ms:.2f} ms a frame at {fps:.0f} frames/s")
        finally:
            b.close()
    finally:
        server.shutdown()
    if a.desktop:
        desktop_figures(a.desktop, a.size, a.runs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
