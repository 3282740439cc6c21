#!/usr/bin/env bash
# The browser build: `web.sh build` (build/web/), `web.sh serve [port]`, `web.sh test`,
# `web.sh bench`. The Makefile's web targets call these.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
export NODE_PATH=/usr/share/nodejs
JOBS="${JOBS:-$(nproc)}"
out=build/web

deps() {
  local packages=(emscripten node-acorn chromium nodejs npm)
  local missing=()
  for p in "${packages[@]}"; do
    [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
  done
  # A newer node from another source may already provide node and npm.
  if command -v node >/dev/null && command -v npm >/dev/null; then
    local m=(); for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || m+=("$p"); done
    missing=("${m[@]+"${m[@]}"}")
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    local SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

build() {
  deps
  local libs
  libs="$(JOBS="$JOBS" ./scripts/web-libs.sh)"
  emcmake cmake -S . -B build/web-obj -DCMAKE_BUILD_TYPE=Release -DCARROM_WEB_LIBS="$libs" >/dev/null
  cmake --build build/web-obj -j "$JOBS"
  rm -rf "$out"
  mkdir -p "$out/icons"
  cp build/web-obj/carrom.js build/web-obj/carrom.wasm build/web-obj/carrom.data "$out/"
  cp web/page/index.html web/page/boot.js web/page/manifest.webmanifest "$out/"
  cp web/icons/*.png "$out/icons/"
  # The privacy and terms pages open in the browser beside the game.
  mkdir -p "$out/assets/Pages"
  cp assets/Pages/*.html "$out/assets/Pages/"
  # The offline cache is named after the files' contents: a new build is a new version.
  local files=(./ index.html boot.js carrom.js carrom.wasm carrom.data manifest.webmanifest)
  for f in "$out"/icons/*.png; do files+=("icons/$(basename "$f")"); done
  for f in "$out"/assets/Pages/*.html; do files+=("assets/Pages/$(basename "$f")"); done
  local version
  version="$(cd "$out" && cat index.html boot.js carrom.js carrom.wasm carrom.data manifest.webmanifest icons/*.png assets/Pages/*.html | sha256sum | cut -c1-12)"
  local list
  list="$(printf '"%s",' "${files[@]}")"
  sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[${list%,}]|" web/page/sw.js >"$out/sw.js"
  echo "web build $version in $out/"
}

npm_deps() {
  deps
  if [ ! -d web/test/node_modules/playwright-core ]; then
    (cd web/test && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

case "${1:-build}" in
  build) build ;;
  serve) node web/test/serve.mjs "$out" "${2:-8000}" ;;
  test)
    npm_deps
    # A headless browser on a loaded machine can stall once; a second failure is a real one.
    if ! node web/test/browser-test.mjs "$out"; then
      echo "web tests: the run failed; running them once more" >&2
      node web/test/browser-test.mjs "$out"
    fi ;;
  bench)
    npm_deps
    # The native game for the frame-time floor.
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$JOBS" --target carrom
    node web/test/bench.mjs "$out" build/release/carrom ;;
  *) echo "usage: $0 build|serve [port]|test|bench" >&2; exit 2 ;;
esac
