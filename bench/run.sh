#!/usr/bin/env bash
# Runs every benchmark program in the bench build and prints the BENCH summary lines.
# A program prints its own "BENCH <name> <value> <unit>" lines on stdout.
set -uo pipefail
build=${1:-build/bench}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
summary=$(mktemp)
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 | tee -a "$summary"
done
if [ -x scripts/assets-size.sh ]; then scripts/assets-size.sh | tee -a "$summary"; fi
echo
echo "== summary"
grep '^BENCH ' "$summary"
rm -f "$summary"
