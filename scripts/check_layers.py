#!/usr/bin/env python3
"""Keeps the code's dependencies pointing one way.

Reads every #include "..." of engine/, src/, app/ and tools/ and fails when a file includes
a file of a higher layer, when two files include each other through any chain (a cycle),
when a folder is missing from the order below, when a device library is included outside
the layers that wrap it, or when a file of engine/ names the game. docs/ARCHITECTURE.md explains the layers.
Tests and benchmarks sit above everything and are not checked.
"""
import os
import re
import sys

# The one place the order is written down, lowest first. A file may include files of its
# own layer and of the layers before it.
LAYERS = [
    "engine/core",
    "engine/platform",
    "engine/services",
    "engine/input",
    "engine/anim",
    "engine/audio",
    "engine/render",
    "engine/physics",
    "engine/ui",
    "engine/scene",
    "engine/runtime",
    "engine/backend/headless",
    "engine/backend/sdl",
    "engine/backend/web",
    "src/text",
    "src/store",
    "src/progress",
    "src/presentation",
    "src/online",
    "src/menus",
    "src/board",
    "src/scenes",
    "app",
    "tools",
]

# Device and codec libraries, and the only layers that may include them: everything else sees
# them through engine interfaces.
DEVICE_INCLUDE = re.compile(
    r'^\s*#\s*include\s+<((?:SDL2/|SDL\.h|AL/|sndfile|openssl/|nettle/|curl/|emscripten)[^>]*)>', re.M)
DEVICE_LAYERS = {
    "engine/platform", "engine/services", "engine/backend/headless", "engine/backend/sdl", "engine/backend/web", "tools"}

# The engine knows no game: the app gives it its names (app/AppIdentity.cpp).
GAME_NAME = re.compile(r"harfriz", re.I)

ROOTS = ["engine", "src", "app", "tools"]
SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    """The longest layer folder that holds `path`, or None."""
    best = None
    for name in LAYERS:
        if path == name or path.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def resolve(including, target, files):
    """Where an include points, tried as the compiler's search path does; None when outside."""
    for base in (os.path.dirname(including), "", "src"):
        candidate = os.path.normpath(os.path.join(base, target))
        if candidate in files:
            return candidate
    return None


def main():
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    files = set()
    for root in ROOTS:
        for folder, _, names in os.walk(root):
            for n in names:
                if SOURCE.search(n):
                    files.add(os.path.normpath(os.path.join(folder, n)))

    rank = {name: i for i, name in enumerate(LAYERS)}
    problems = []
    graph = {}
    for f in sorted(files):
        mine = layer_of(f)
        if mine is None:
            problems.append(f"{f}: its folder is not in the layer order of scripts/check_layers.py")
            continue
        with open(f, encoding="utf-8") as fh:
            text = fh.read()
        graph[f] = []
        if mine.startswith("engine/") and GAME_NAME.search(text):
            problems.append(f"{f}: names the game, which the engine learns from the app (AppIdentity)")
        for lib in DEVICE_INCLUDE.findall(text):
            if mine not in DEVICE_LAYERS:
                problems.append(f"{f}: includes <{lib}>, a device library kept behind engine interfaces")
        for target in INCLUDE.findall(text):
            dep = resolve(f, target, files)
            if dep is None:
                continue  # generated or third-party headers
            graph[f].append(dep)
            theirs = layer_of(dep)
            if theirs is not None and rank[theirs] > rank[mine]:
                problems.append(f'{f}: includes "{target}" from {theirs}, a higher layer than {mine}')

    # File-level cycles, which a layer order alone does not rule out inside one folder.
    WHITE, GREY, BLACK = 0, 1, 2
    colour = {f: WHITE for f in graph}
    stack = []

    def visit(f):
        colour[f] = GREY
        stack.append(f)
        for dep in graph.get(f, []):
            if dep not in colour:
                continue
            if colour[dep] == GREY:
                cycle = stack[stack.index(dep):] + [dep]
                problems.append("include cycle: " + " -> ".join(cycle))
            elif colour[dep] == WHITE:
                visit(dep)
        stack.pop()
        colour[f] = BLACK

    sys.setrecursionlimit(10000)
    for f in sorted(graph):
        if colour[f] == WHITE:
            visit(f)

    for p in problems:
        print("layers: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
