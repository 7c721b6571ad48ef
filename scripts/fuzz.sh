#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz/ with clang, libFuzzer and the sanitizers into
# build-fuzz/ and runs them.
#
#   scripts/fuzz.sh TARGET|all SECONDS     run each chosen target for SECONDS (in parallel)
#   scripts/fuzz.sh --list                 the target names
#
# A target starts from its seeds (the files its source names on a "// seeds:" line and those
# in tests/fuzz/seeds/TARGET/) and from what earlier runs kept in build-fuzz/corpus/TARGET/.
# FUZZ_FRESH=1 leaves that kept corpus out (the short run of scripts/test.sh, so its time
# does not grow). A finding is written to build-fuzz/findings/ and makes the script fail;
# replay one with build-fuzz/bin/fuzz_TARGET FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$ROOT/build-fuzz

targets_all() { for f in tests/fuzz/*.cpp; do basename "$f" .cpp; done; }

if [ "${1:-}" = "--list" ]; then targets_all; exit 0; fi
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS   (or --list)" >&2
  exit 2
fi
WHICH=$1
SECONDS_EACH=$2

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (scripts/deps.sh installs clang and libclang-rt-14-dev)" >&2
  exit 3
fi

if [ "$WHICH" = all ]; then
  mapfile -t TARGETS < <(targets_all)
else
  [ -f "tests/fuzz/$WHICH.cpp" ] || { echo "fuzz: no target $WHICH (see --list)" >&2; exit 2; }
  TARGETS=("$WHICH")
fi

LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja "${LAUNCHER[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHARFRIZ_FUZZ=ON >/dev/null
cmake --build "$BUILD" --target "${TARGETS[@]/#/fuzz_}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/tests/lsan.supp}"
export HARFRIZ_QUIET=1

mkdir -p "$BUILD/findings" "$BUILD/logs"
pids=()
for t in "${TARGETS[@]}"; do
  seeds=$BUILD/seeds/$t
  rm -rf "$seeds"
  mkdir -p "$seeds"
  [ -d "tests/fuzz/seeds/$t" ] && cp -r "tests/fuzz/seeds/$t/." "$seeds/"
  # shellcheck disable=SC2207
  globs=($(sed -n 's#^// seeds: ##p' "tests/fuzz/$t.cpp"))
  for g in "${globs[@]}"; do
    for f in $g; do [ -f "$f" ] && cp "$f" "$seeds/"; done
  done
  if [ "${FUZZ_FRESH:-0}" = 1 ]; then
    corpus=$(mktemp -d)
  else
    corpus=$BUILD/corpus/$t
    mkdir -p "$corpus"
  fi
  "$BUILD/bin/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$BUILD/findings/$t-" "$corpus" "$seeds" >"$BUILD/logs/$t.log" 2>&1 &
  pids+=("$!:$t:$corpus")
done

failed=()
for entry in "${pids[@]}"; do
  IFS=: read -r pid t corpus <<<"$entry"
  if wait "$pid"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/logs/$t.log" | tail -1)
    echo "fuzz: $t: ${runs:-?} inputs, nothing found"
  else
    failed+=("$t")
    echo "fuzz: $t: FOUND A FAULT (log: build-fuzz/logs/$t.log)" >&2
    grep -E "ERROR|SUMMARY|Test unit written|uncaught|terminate" "$BUILD/logs/$t.log" | head -8 >&2 || true
  fi
  [ "${FUZZ_FRESH:-0}" = 1 ] && rm -rf "$corpus"
done
[ ${#failed[@]} -eq 0 ]
