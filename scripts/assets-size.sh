#!/usr/bin/env bash
# Prints the size of the shipped asset tree as a BENCH line (budget: 15 MB).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bytes=$(find "$root/assets" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
awk -v b="$bytes" 'BEGIN {printf "BENCH assets_mb %.1f MB\n", b / 1048576}'
