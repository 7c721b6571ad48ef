#!/usr/bin/env bash
# The share of a core the game uses at rest in a real X window (an Xvfb server of its own),
# beside the floor in the same run: a bare SDL window at rest (bench_sdl_floor's BM_FloorIdle).
# Each case starts the game with the software renderer on a save that has won the first level
# (so it opens on the home page), lets it settle, then reads the process's CPU time
# (/proc/PID/stat) over SECONDS of wall time.
#
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]     (defaults: build, 20)
#
# Cases: the home page, the map, and a level waiting for the player, at 540x960 and 1080x1920.
set -euo pipefail

build=${1:-build}
seconds=${2:-20}
settle=${SETTLE:-6}
game="$build/bin/harfriz"
floor="$build/bin/bench_sdl_floor"
for f in "$game" "$floor"; do
  [ -x "$f" ] || { echo "idle_cpu: $f is not built" >&2; exit 1; }
done
command -v Xvfb > /dev/null || { echo "idle_cpu: Xvfb is missing (scripts/deps.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
display=":$((100 + RANDOM % 400))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null || true
  kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1
export DISPLAY="$display" SDL_VIDEODRIVER=x11 XDG_CACHE_HOME="$work/cache"
ticks=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure NAME SIZE READY [OPTIONS...]: READY, when not empty, is a line of the game's log
# after which the screen is the one to measure (it then settles from there).
measure() {
  local name=$1 size=$2 ready=$3
  shift 3
  local data="$work/data-$name-$size"
  cp -r "$work/played" "$data"
  "$game" --data-dir "$data" --size "$size" --software --seed 7 "$@" > /dev/null 2>&1 &
  game_pid=$!
  if [ -n "$ready" ]; then
    for _ in $(seq 600); do
      grep -qF "$ready" "$data/harfriz.log" 2> /dev/null && break
      sleep 0.1
    done
  fi
  sleep "$settle"
  if ! kill -0 "$game_pid" 2> /dev/null; then
    echo "idle_cpu: the game ended early ($name $size)" >&2
    game_pid=""
    return 1
  fi
  local c0 c1
  c0=$(cpu_ticks "$game_pid")
  sleep "$seconds"
  c1=$(cpu_ticks "$game_pid")
  kill "$game_pid" 2> /dev/null || true
  wait "$game_pid" 2> /dev/null || true
  game_pid=""
  awk -v n="$name" -v s="$size" -v d=$((c1 - c0)) -v t="$ticks" -v w="$seconds" \
    'BEGIN { printf "%-8s %-10s %6.1f %% of a core (%.2f s of CPU in %d s)\n", n, s, 100 * d / t / w, d / t, w }'
}

mkdir -p "$work/played"
"$game" --data-dir "$work/played" --headless --autoplay 1 > /dev/null 2>&1

echo "game, software renderer, at rest after ${settle} s:"
for size in 540x960 1080x1920; do
  measure home "$size" ""
  # The map is opened by a press, which runs frames of a fixed step: paced as on the clock.
  # Those frames take the logo's and the home page's seconds at the pace of frames at rest,
  # so the map settles from the press on.
  measure map "$size" "pressing MapButton" --frames 100000000 --press MapButton --set render.restPacing=true
  measure level "$size" "" --chapter 1 --level 2
done
echo "floor (a bare SDL window at rest, polling events each 1/60 s):"
"$floor" --benchmark_filter=BM_FloorIdle 2> /dev/null | awk '/BM_FloorIdle/ { print "  " $0 }'
