#!/usr/bin/env bash
# Builds the C libraries the game needs for the browser (WebAssembly, emscripten) from Debian's
# source packages, into a cache folder outside the clone keyed by the versions below and this
# script, so a second run (and a second clone) reuses them. Prints the install prefix.
#
# Emscripten's own "ports" download from the internet at build time; these are built instead.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export NODE_PATH=/usr/share/nodejs

# Source package = version, as Debian 12 ships them.
pkgs=(
  "libsdl2=2.26.5+dfsg-1"
  "libsdl2-image=2.6.3+dfsg-1"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libsdl2-ttf=2.20.1+dfsg-2"
  "libsdl2-mixer=2.6.2+dfsg-2"
  "box2d=2.4.1-3"
  "pugixml=1.13-0.2"
)
jobs="${JOBS:-$(nproc)}"
# sed reads all of emcc's output: a reader that stops early (head) can fail the pipe.
emver="$(emcc --version 2>/dev/null | sed -n '1s/.*) \([0-9.]*\).*/\1/p')"
key="$( { printf '%s\n' "${pkgs[@]}" "$emver"; cat "$0"; } | sha256sum | cut -c1-16)"
cache="${CARROM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/carrom-web}"
prefix="$cache/libs-$key"
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src" "$prefix"
log="$work/build.log"
echo "building the web libraries into $prefix (log: $log)" >&2

apt_opts=(-q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$here/web/apt"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o Debug::NoLocking=1)
apt-get "${apt_opts[@]}" update >>"$log" 2>&1
(cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only "${pkgs[@]}" >>"$log" 2>&1)
for dsc in "$work"/src/*.dsc; do
  (cd "$work/src" && dpkg-source --no-check -x "$dsc" >>"$log" 2>&1)
done
srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

build() { # name source-dir cmake-flags...
  local name="$1" src="$2"; shift 2
  echo "  $name" >&2
  emcmake cmake -S "$src" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >>"$log" 2>&1
  cmake --build "$work/build-$name" -j "$jobs" >>"$log" 2>&1
  cmake --install "$work/build-$name" >>"$log" 2>&1
}

build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
build freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2-image "$(srcdir libsdl2-image)" "${sdl[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
build sdl2-ttf "$(srcdir libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DFreetype_DIR="$prefix/lib/cmake/freetype"
build sdl2-mixer "$(srcdir libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF
build box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build pugixml "$(srcdir pugixml)" -DPUGIXML_BUILD_TESTS=OFF

# Header-only libraries come from the machine's Debian packages.
mkdir -p "$prefix/include-host"
for d in nlohmann spdlog fmt CLI; do cp -r "/usr/include/$d" "$prefix/include-host/"; done
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
