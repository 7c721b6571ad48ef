#!/usr/bin/env python3
"""Checks that every repository path the docs name in backticks exists.

Files move (a class split in two, a folder renamed) and the pages that point at them go
stale without anyone noticing; this runs in scripts/test.sh so they cannot. A path may hold
`*` (a glob that must match something); a placeholder such as <name>, NAME or chapterN
stands for a part the reader fills in and is not checked.
"""
import glob
import os
import re
import sys

ROOTS = ("app/", "assets/", "bench/", "docs/", "engine/", "scripts/", "src/", "tests/", "tools/")
# A part the reader fills in: tools/<name>/, tests/fuzz/NAME.cpp, bg_chapterN.svg.
PLACEHOLDER = re.compile(r"<[^>]+>|\bNAME\b|TARGET|[a-z]N\.")


def paths_in(text):
    for span in re.findall(r"`([^`\n]+)`", text):
        for word in span.split():
            word = word.rstrip(",.;:)")
            if word.startswith(ROOTS):
                yield word


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    pages = [os.path.join(root, "README.md")] + sorted(glob.glob(os.path.join(root, "docs", "*.md")))
    missing = []
    checked = 0
    for page in pages:
        with open(page, encoding="utf-8") as f:
            text = f.read()
        for path in paths_in(text):
            checked += 1
            if PLACEHOLDER.search(path):
                continue
            full = os.path.join(root, path)
            if glob.has_magic(path) and glob.glob(full):
                continue
            if os.path.exists(full):
                continue
            missing.append(f"{os.path.relpath(page, root)}: {path}")
    for m in missing:
        print(f"check_doc_paths: no such file: {m}", file=sys.stderr)
    if not checked:
        print("check_doc_paths: no paths found in the docs", file=sys.stderr)
        return 1
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
