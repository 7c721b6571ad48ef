#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
# A window needs a display; say so at once rather than build a game nobody can see. Runs
# without a window (--headless, a screenshot, drawing text lines, the help) need none.
needs_display=1
for a in "$@"; do
  case "$a" in --headless|--screenshot|--render-lines|--help|-h) needs_display=0 ;; esac
done
if [ "$needs_display" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "play.sh: there is no display to open the game's window on (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "         Run 'scripts/play.sh --headless --autoplay 3' to play without a window." >&2
  exit 1
fi
scripts/deps.sh
# A compiler cache makes rebuilds after a branch switch or a fresh clone quick.
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja "${LAUNCHER[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target harfriz
exec build/bin/harfriz "$@"
