#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# Includes point one way between folders (docs/ARCHITECTURE.md); checked before anything builds.
python3 scripts/check_layers.py
# Every file the docs name exists (files move; the pages pointing at them must follow).
python3 scripts/check_doc_paths.py
# Every C++ file follows .clang-format.
scripts/check_format.sh
# A compiler cache makes rebuilds after a branch switch or a fresh clone quick.
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-asan -G Ninja "${LAUNCHER[@]}" -DCMAKE_BUILD_TYPE=Debug -DHARFRIZ_WERROR=ON -DHARFRIZ_SANITIZE=ON
cmake --build build-asan
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
export HARFRIZ_QUIET=1
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
# The web build in headless Chromium (tests/web), with the sounds and words generated above; where
# its toolchain cannot be installed, web.sh says so in one line and the rest still runs.
web=0
HARFRIZ_NATIVE_BUILD=build-asan scripts/web.sh --test || web=$?
if [ "$web" -ne 0 ] && [ "$web" -ne 3 ]; then exit "$web"; fi
# Every reader's fuzz target for a few seconds on its seeds, so a regression on bad input is
# caught here too (clang builds them into build-fuzz/; without clang this step is skipped).
if command -v clang++ >/dev/null; then
  FUZZ_FRESH=1 scripts/fuzz.sh all "${FUZZ_SECONDS:-4}"
else
  echo "test.sh: clang++ not installed, fuzz targets skipped"
fi
