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


def board_tiles(path):
    """The share of the lower half of the screenshot covered by the letter tiles' cream faces."""
    w, h, rows = read_png(path)
    hits = total = 0
    for y in range(h // 2, h, 2):
        for x in range(0, w, 2):
            r, g, b = rows[y][x]
            total += 1
            # The tile face: a warm off-white, brighter and less green than the hills around it.
            if r >= 235 and g >= 225 and 200 <= b <= 235 and r - b >= 12:
                hits += 1
    return hits / max(1, total)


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
        share = board_tiles(shot)
        run.check("the board is on screen", share > 0.01, f"tiles cover {share:.1%} of the lower half; {shot}")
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
