#!/usr/bin/env bash
# Rasterises the pictures of the game's first screens, and renders the glyphs of their text, at
# the usual portrait sizes into OUT (the baked set the game reads beside its binary): a first
# launch (the consent question) and a later start, each for a few frames so the settled sizes
# are made too.
#   scripts/bake-rasters.sh path/to/carrom OUT
set -euo pipefail
game=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
for size in 540x960 1080x1920 1080x2340; do
  for run in first later; do
    "$game" --headless --quiet --frames 8 --size "$size" --data-dir "$work/$size" --bake-rasters "$out" >/dev/null
  done
done
touch "$out/.baked"
