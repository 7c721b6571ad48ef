#!/usr/bin/env python3
"""The web build in a real browser: headless Chromium opens the built page from a local server
(127.0.0.1), the game's autoplay wins the first level, the page is reloaded and plays on from
the second level (the progress was kept in IndexedDB), then a level opened from the address
shows its board, which a screenshot is checked for. A last page whose browser refuses to keep
the data must tell the player so.

    python3 tests/web/browser_test.py build-web [--out DIR]

Prints one line per step and "N passed, N failed" at the end; exits non-zero on a failure.
"""
import argparse
import importlib.util
import os
import re
import struct
import sys
import tempfile
import threading
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from cdp import Browser  # noqa: E402


def load_server_module():
    path = os.path.join(HERE, "..", "..", "scripts", "web_serve.py")
    spec = importlib.util.spec_from_file_location("web_serve", path)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


def read_png(path):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG, as Chromium writes them."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        ftype, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if ftype == 1:
                line[x] = (line[x] + a) & 0xFF
            elif ftype == 2:
                line[x] = (line[x] + b) & 0xFF
            elif ftype == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        prev = line
    return width, height, rows


def is_tile(p):
    # The tile face: a warm off-white, brighter and less green than the hills around it.
    r, g, b = p
    return r >= 235 and g >= 225 and 200 <= b <= 235 and r - b >= 12


def is_selected(p):
    # A selected tile's face: orange.
    r, g, b = p
    return r >= 230 and 150 <= g <= 215 and b <= 130


def share_of(rows, test):
    """The share of the lower half of a screenshot whose pixels pass `test`."""
    h, w = len(rows), len(rows[0])
    hits = total = 0
    for y in range(h // 2, h, 2):
        for x in range(0, w, 2):
            total += 1
            hits += test(rows[y][x])
    return hits / max(1, total)


def lowest_tile_row(rows):
    """(y, leftmost x, rightmost x) through the middle of the board's bottom row of tiles."""
    h = len(rows)
    # The hint buttons' row fills the bottom tenth of the screen.
    band = [y for y in range(h // 2, h * 9 // 10) if sum(map(is_tile, rows[y])) > 20]
    if not band:
        return None
    bottom = band[-1]
    top = bottom
    while top - 1 in band:
        top -= 1
    y = (top + bottom) // 2
    xs = [x for x, p in enumerate(rows[y]) if is_tile(p)]
    return y, xs[0], xs[-1]


class Run:
    def __init__(self, base, out):
        self.base, self.out = base, out
        self.passed = self.failed = 0

    def check(self, name, ok, detail=""):
        print(f"{'ok  ' if ok else 'FAIL'} {name}{(': ' + detail) if detail else ''}", flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1
        return ok


def wait_for_line(browser, pattern, seconds, seen):
    """The first console line matching `pattern` within `seconds`; every line goes into `seen`."""
    deadline = time.monotonic() + seconds
    rx = re.compile(pattern)
    while time.monotonic() < deadline:
        for line in browser.console_lines():
            seen.append(line)
            if rx.search(line):
                return line
        time.sleep(0.2)
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("build", help="the folder scripts/web.sh built (build-web)")
    ap.add_argument("--out", help="where to leave the screenshot (default: a temporary folder)")
    ap.add_argument("--timeout", type=float, default=180, help="seconds each level may take")
    a = ap.parse_args()
    for f in ("index.html", "harfriz.js", "harfriz.wasm", "harfriz.data"):
        if not os.path.isfile(os.path.join(a.build, f)):
            print(f"browser_test: {a.build} has no {f}: run scripts/web.sh first")
            return 2
    out = a.out or tempfile.mkdtemp(prefix="harfriz-web-shots-")
    os.makedirs(out, exist_ok=True)

    server = load_server_module().make_server(a.build, 0, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    run = Run(base, out)
    seen = []
    browser = Browser(width=540, height=960)
    try:
        browser.open_page()
        # A touch screen, as on a phone (set before the page loads, which reads it then).
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        # A fixed seed and day, so the run repeats.
        browser.navigate(base + "?autoplay=1&seed=7&today=2026-01-10")
        line = wait_for_line(browser, r"^chapter 1 level 1: ", a.timeout, seen)
        won = bool(line and re.search(r": [1-9]\d* of \d+ stars", line))
        run.check("autoplay wins the first level", won, line or "no result line")
        run.check("the game quits cleanly after autoplay",
                  wait_for_line(browser, r"quit with code 0", 30, seen) is not None)

        # The progress is in IndexedDB: after a reload, autoplay goes on with the second level.
        browser.reload()
        line = wait_for_line(browser, r"^chapter 1 level \d+: ", a.timeout, seen)
        run.check("a reload keeps the progress (autoplay plays on from level 2)",
                  bool(line and line.startswith("chapter 1 level 2: ")), line or "no result line")

        # A level opened from the address shows its board.
        browser.navigate(base + "?chapter=1&level=3&seed=7&today=2026-01-10")
        wait_for_line(browser, r"first frame drawn", 60, seen)
        time.sleep(4)  # the chunk's words drop onto the board
        shot = os.path.join(out, "board.png")
        browser.screenshot(shot)
        rows = read_png(shot)[2]
        share = share_of(rows, is_tile)
        run.check("the board is on screen", share > 0.01, f"tiles cover {share:.1%} of the lower half; {shot}")

        # A finger dragged along the bottom row selects its tiles.
        row = lowest_tile_row(rows)
        if run.check("the board has a bottom row of tiles", row is not None):
            y, left, right = row

            def touch(kind, x):
                points = [] if kind == "touchEnd" else [{"x": x, "y": y}]
                browser.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

            touch("touchStart", right - 8)
            for x in range(right - 8, left + 8, -12):
                touch("touchMove", x)
                time.sleep(0.03)
            touch("touchMove", left + 8)
            time.sleep(0.3)
            drag = os.path.join(out, "drag.png")
            browser.screenshot(drag)
            touch("touchEnd", left + 8)
            before, after = share_of(rows, is_selected), share_of(read_png(drag)[2], is_selected)
            run.check("a touch drag along a row selects its tiles", after > before + 0.01,
                      f"selected tiles cover {before:.1%} before, {after:.1%} during the drag; {drag}")

            # And so does the mouse, with its button held.
            time.sleep(1.5)  # the wrong word has shaken and let go

            def mouse(kind, x):
                browser.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                          "buttons": 0 if kind == "mouseReleased" else 1,
                                                          "clickCount": 1})

            mouse("mousePressed", right - 8)
            for x in range(right - 8, left + 8, -12):
                mouse("mouseMoved", x)
                time.sleep(0.03)
            mouse("mouseMoved", left + 8)
            time.sleep(0.3)
            drag = os.path.join(out, "mouse-drag.png")
            browser.screenshot(drag)
            mouse("mouseReleased", left + 8)
            after = share_of(read_png(drag)[2], is_selected)
            run.check("a mouse drag along a row selects its tiles", after > before + 0.01,
                      f"selected tiles cover {before:.1%} before, {after:.1%} during the drag; {drag}")
        errors = [l for l in seen if l.startswith("exception:") or "Harfriz stopped" in l]
        run.check("no script errors", not errors, "; ".join(errors[:3]))
    finally:
        browser.close()

    # A browser that refuses to keep the data: the game says so, as on the desktop.
    browser = Browser(width=540, height=960)
    try:
        browser.open_page()
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "Object.defineProperty(window, 'indexedDB', {get() { return {open() {"
            " throw new DOMException('storage refused by the test', 'UnknownError'); }}; }});")})
        browser.navigate(base + "?seed=7&today=2026-01-10")
        # The failure goes where the desktop's failed writes go (the notice reads it from there).
        line = wait_for_line(browser, r"cannot save to .*did not keep the data", 60, seen)
        run.check("a refused save is reported to the game", line is not None, line or "no report")
        time.sleep(8)  # the notice comes up once the menu is on screen
        browser.screenshot(os.path.join(out, "refused.png"))
    finally:
        browser.close()
        server.shutdown()

    if run.failed:
        print("console of the failed run:")
        for line in seen[-60:]:
            print("  " + line)
    print(f"{run.passed} passed, {run.failed} failed")
    return 1 if run.failed else 0


if __name__ == "__main__":
    sys.exit(main())
