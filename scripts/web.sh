#!/usr/bin/env bash
# Builds the game for web browsers into build-web/: index.html, harfriz.js, harfriz.wasm and
# harfriz.data (the packed assets). Installs the toolchain (Debian's emscripten) when missing,
# builds the C libraries once per clone (scripts/web-libs.sh) and the generated assets with a
# native build.
#
#   scripts/web.sh                  build
#   scripts/web.sh --serve [PORT]   build, then serve build-web/ on http://127.0.0.1:PORT/ (8031)
#   scripts/web.sh --test           build, then run the browser test (tests/web) in headless Chromium
#
# When the toolchain cannot be installed it says so in one line and exits with 3.
#
# HARFRIZ_NATIVE_BUILD names a native build tree whose generated assets to take (default
# build-web-native, configured here).
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
port=8031
test=0
case "${1:-}" in
  --serve)
    serve=1
    port=${2:-8031}
    ;;
  --test) test=1 ;;
  "") ;;
  *)
    echo "usage: scripts/web.sh [--serve [PORT] | --test]" >&2
    exit 2
    ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# apt-get source needs the deb-src lines of the suites the machine installs from (deb822
# sources); added only where they are missing.
ensure_deb_src() {
  local f=/etc/apt/sources.list.d/debian.sources
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then return 0; fi
  if [ -f "$f" ] && grep -q '^Types: deb$' "$f"; then
    $SUDO sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
  elif [ -f /etc/apt/sources.list ] && ! grep -q '^deb-src' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee -a /etc/apt/sources.list >/dev/null
  fi
  $SUDO apt-get update -qq
}

install_toolchain() {
  local missing=() want=(emscripten dpkg-dev xz-utils ninja-build cmake python3)
  # The browser test runs Debian's Chromium.
  [ "$test" = 1 ] && want+=(chromium)
  for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "web.sh: installing ${missing[*]}"
    $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  ensure_deb_src
  command -v emcc >/dev/null && apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' &&
    { [ "$test" = 0 ] || command -v chromium >/dev/null; }
}

if ! install_toolchain 2>/dev/null; then
  echo "web.sh: the web toolchain (Debian's emscripten, the library sources, Chromium) cannot be installed here; web build skipped"
  exit 3
fi
# Debian's emscripten runs its JavaScript tools with Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

scripts/web-libs.sh

# The sounds and the word list are made by native tools.
NATIVE=${HARFRIZ_NATIVE_BUILD:-build-web-native}
if [ ! -f "$NATIVE/CMakeCache.txt" ]; then
  scripts/deps.sh
  LAUNCHER=()
  command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$NATIVE" -G Ninja "${LAUNCHER[@]}" -DCMAKE_BUILD_TYPE=Release -DHARFRIZ_SDL=OFF \
    -DHARFRIZ_BENCH=OFF >/dev/null
fi
cmake --build "$NATIVE" --target harfriz_assets >/dev/null

WEB_LAUNCHER=()
command -v ccache >/dev/null && WEB_LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f build-web-obj/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web-obj -G Ninja "${WEB_LAUNCHER[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DHARFRIZ_WEB_GENERATED="$(cd "$NATIVE" && pwd)/assets" >/dev/null
fi
cmake --build build-web-obj
mkdir -p build-web
for f in index.html harfriz.js harfriz.wasm harfriz.data; do
  cp build-web-obj/bin/$f build-web/$f
done
echo "web.sh: built build-web/ ($(du -sh build-web | cut -f1); $(cat build-web/* | gzip -9 | wc -c) bytes compressed)"

if [ "$serve" = 1 ]; then
  exec python3 scripts/web_serve.py build-web --port "$port"
fi
if [ "$test" = 1 ]; then
  exec python3 tests/web/browser_test.py build-web --out build-web-obj/test-shots
fi
