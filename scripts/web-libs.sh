#!/usr/bin/env bash
# Builds the C libraries the web build links (SDL2, FreeType, SDL2_ttf, SDL2_image, FriBidi
# and the digests of Nettle) for WebAssembly from Debian's own source packages, once per clone, into
# .cache/web-libs/prefix. A library is rebuilt only when its source version or the compiler
# changes (a stamp per library says what it was built from).
#
#   scripts/web-libs.sh            build what is missing
#   WEB_JOBS=2 scripts/web-libs.sh  with that many compile jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
CACHE=$ROOT/.cache/web-libs
PREFIX=$CACHE/prefix
JOBS=${WEB_JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
EMVER=$(emcc --version | sed -n 1p)  # sed reads it all: head would cut emcc off mid-write
mkdir -p "$CACHE/src" "$CACHE/build" "$PREFIX/include" "$PREFIX/lib"

# The Debian source package `pkg` unpacked under src/, by its version; echoes its folder.
source_of() {
  local pkg=$1 ver dir
  ver=$(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
  [ -n "$ver" ] || { echo "web-libs: no source package $pkg (is there a deb-src entry?)" >&2; return 1; }
  dir=$CACHE/src/$pkg-$ver
  if [ ! -d "$dir" ]; then
    local tmp=$CACHE/src/.fetch-$pkg
    rm -rf "$tmp" && mkdir -p "$tmp"
    (cd "$tmp" && apt-get source -qq "$pkg=$ver" >/dev/null 2>&1) ||
      { echo "web-libs: apt-get source $pkg=$ver failed" >&2; return 1; }
    mv "$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)" "$dir"
    rm -rf "$tmp"
  fi
  echo "$dir"
}

# Whether `name` was built from `what` already.
built() { [ -f "$CACHE/build/$1.stamp" ] && [ "$(cat "$CACHE/build/$1.stamp")" = "$2" ]; }
stamp() { echo "$2" >"$CACHE/build/$1.stamp"; }

# Configures, builds and installs one CMake project into the prefix.
cmake_lib() {
  local name=$1 src=$2
  shift 2
  local b=$CACHE/build/$name
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    "$@" >"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
  cmake --build "$b" -j "$JOBS" >>"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
}

step() {
  local name=$1 pkg=$2 dir what start
  dir=$(source_of "$pkg")
  what="$(basename "$dir") $EMVER"
  built "$name" "$what" && return 0
  start=$(date +%s)
  echo "web-libs: building $name from $(basename "$dir")"
  "build_$name" "$dir"
  stamp "$name" "$what"
  echo "web-libs: $name took $(($(date +%s) - start)) s"
}

# Compiles C files in parallel into the static library lib/<name>.a of the prefix.
compile_lib() {
  local name=$1 objs=$CACHE/build/$1
  shift
  rm -rf "$objs" && mkdir -p "$objs"
  # Each file's object is named after its path, so two files of one name do not collide.
  printf '%s\n' "${FILES[@]}" |
    xargs -P "$JOBS" -I{} sh -c 'emcc -c "$1" -o "$2/$(echo "$1" | tr / _).o" '"$*"' -O2 -w' _ {} "$objs" ||
    { echo "web-libs: compiling $name failed" >&2; return 1; }
  rm -f "$PREFIX/lib/lib$name.a"
  emar rcs "$PREFIX/lib/lib$name.a" "$objs"/*.o
}

build_sdl2() {
  # SDL ships its emscripten configuration (SDL_config_emscripten.h), so the sources compile
  # as they are, without CMake's few hundred checks (each an emcc link of a second or more).
  local s=$1/src
  mkdir -p "$PREFIX/include/SDL2"
  cp "$1"/include/*.h "$PREFIX/include/SDL2/"
  FILES=()
  for d in "" atomic audio cpuinfo events file haptic joystick libm locale misc power render \
    render/opengles2 render/software sensor stdlib thread timer video video/yuv2rgb \
    video/emscripten audio/emscripten audio/dummy audio/disk video/dummy power/emscripten \
    joystick/emscripten joystick/virtual filesystem/emscripten timer/unix haptic/dummy \
    sensor/dummy loadso/dlopen locale/emscripten misc/emscripten thread/generic; do
    FILES+=("$s/$d"/*.c)
  done
  compile_lib SDL2 -I"$1/include" -I"$s"
}
build_freetype() {
  # No compressed fonts or colour bitmaps: the game's fonts are plain TrueType outlines.
  cmake_lib freetype "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_sdl2_ttf() {
  # No HarfBuzz: the game shapes Persian itself and the back end draws each glyph with FreeType,
  # so SDL_ttf only opens fonts and answers metrics.
  cp "$1/SDL_ttf.h" "$PREFIX/include/SDL2/"
  FILES=("$1/SDL_ttf.c")
  compile_lib SDL2_ttf -I"$PREFIX/include/SDL2" -I"$PREFIX/include/freetype2"
}
build_sdl2_image() {
  # PNG through stb_image inside SDL_image: no libpng or zlib. (Its SVG loader is built too, but
  # the game rasterises SVG with its own copy of nanosvg, third_party/nanosvg.)
  cp "$1/SDL_image.h" "$PREFIX/include/SDL2/"
  # Every loader's file: those not enabled compile to the stubs that IMG.c refers to.
  FILES=()
  for f in "$1"/IMG*.c; do
    [ "$(basename "$f")" = IMG_WIC.c ] || FILES+=("$f")
  done
  compile_lib SDL2_image -I"$PREFIX/include/SDL2" -I"$1" -DLOAD_PNG -DLOAD_SVG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1
}
build_nettle() {
  # The digests and Base64 of engine/platform/Hash.cpp: the few files of Nettle that have them
  # (OpenSSL's libcrypto for the same was not done after nine minutes on two cores).
  mkdir -p "$PREFIX/include/nettle"
  cp "$1"/*.h "$PREFIX/include/nettle/"
  sed 's/@MAJOR_VERSION@/3/;s/@MINOR_VERSION@/8/' "$1/version.h.in" >"$PREFIX/include/nettle/version.h"
  FILES=()
  for f in md5 md5-compress sha256 sha256-compress base64-encode base64-decode write-be32 write-le32; do
    FILES+=("$1/$f.c")
  done
  compile_lib nettle -I"$1" -I"$PREFIX/include"
}

build_fribidi() {
  # The Persian shaper's bidirectional ordering. The Unicode tables (*.tab.i) come generated in
  # the source; only the configuration header is made here, as its configure would make it.
  local l=$1/lib ver major minor micro
  ver=$(basename "$1" | sed 's/^fribidi-//;s/-[^-]*$//;s/^[0-9]*://')  # upstream version, no Debian revision
  IFS=. read -r major minor micro <<<"$ver"
  mkdir -p "$PREFIX/include/fribidi"
  sed -e "s/@PACKAGE@/fribidi/;s/@PACKAGE_NAME@/GNU FriBidi/;s/@PACKAGE_BUGREPORT@//" \
    -e "s/@FRIBIDI_VERSION@/$ver/;s/@FRIBIDI_MAJOR_VERSION@/$major/;s/@FRIBIDI_MINOR_VERSION@/$minor/" \
    -e "s/@FRIBIDI_MICRO_VERSION@/${micro:-0}/;s/@FRIBIDI_INTERFACE_VERSION@/4/g;s/@SIZEOF_INT@/4/" \
    -e "s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//;s/@configure_input@//" \
    "$l/fribidi-config.h.in" >"$PREFIX/include/fribidi/fribidi-config.h"
  cp "$l"/fribidi*.h "$PREFIX/include/fribidi/"
  FILES=("$l"/fribidi*.c)
  compile_lib fribidi -I"$l" -I"$PREFIX/include/fribidi" -DHAVE_STDLIB_H=1 -DHAVE_STRING_H=1 -DHAVE_STRINGIZE=1
}

step sdl2 libsdl2
step freetype freetype
step sdl2_ttf libsdl2-ttf
step sdl2_image libsdl2-image
step nettle nettle
step fribidi fribidi
# Header-only libraries come from the machine's own Debian packages.
cp -r /usr/include/nlohmann "$PREFIX/include/"
cp -r /usr/include/utf8cpp/. "$PREFIX/include/"
