#!/usr/bin/env bash
# Fails when a C++ file the repository tracks is not formatted as .clang-format says
# (third_party/ is others' code, kept as it came).
# Fix with: clang-format -i FILE (clang-format 14, Debian's).
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(git ls-files -z '*.cpp' '*.h' ':!:third_party/' | xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run 2>&1 \
  | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "check_format.sh: these files are not formatted (run clang-format -i on them):" >&2
  echo "$bad" | sed 's/^/  /' >&2
  exit 1
fi
