#!/usr/bin/env bash
# Runs every fuzz program of the fuzz build for FUZZ_SECONDS each, starting from its seed corpus
# in fuzz/corpus/<name>, and prints executions and findings per program. JOBS processes in all:
# with more jobs than programs, each program fuzzes in several processes at once (-fork).
# Inputs libFuzzer finds worth keeping go to build/fuzz/corpus/<name>; a finding is saved as
# build/fuzz/findings/<name>/crash-*, which the program replays when given that file.
set -uo pipefail
build=${1:-build/fuzz}
seconds=${FUZZ_SECONDS:-30}
jobs=${JOBS:-2}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
logs="$build/logs"
mkdir -p "$logs"
# The settings program writes and syncs files for every input; memory-backed scratch keeps it fast.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

run_one() {
  local prog=$1 name work findings
  name=$(basename "$prog"); name=${name#fuzz_}
  work="$build/corpus/$name"; findings="$build/findings/$name"
  mkdir -p "$work" "$findings"
  # One process; a finding stops it, and the next start goes on from the grown corpus.
  local forkArg=()
  [ "$fork" -gt 1 ] && forkArg=(-fork="$fork")
  "$prog" "${forkArg[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$work" "fuzz/corpus/$name" >"$logs/$name.log" 2>&1
}
export -f run_one
progs=("$build"/fuzz/fuzz_*)
[ -x "${progs[0]}" ] || { echo "no fuzz programs under $build/fuzz"; exit 1; }
fork=$(( jobs / ${#progs[@]} )); [ "$fork" -ge 1 ] || fork=1
parallel=$(( jobs < ${#progs[@]} ? jobs : ${#progs[@]} ))
export build seconds logs fork
echo "fuzzing ${#progs[@]} programs for ${seconds}s each, $parallel at a time, $fork processes each"
printf '%s\n' "${progs[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one {}'

status=0
min=""
echo
for prog in "${progs[@]}"; do
  name=$(basename "$prog"); name=${name#fuzz_}
  # One process prints its final count; fork mode prints running totals as "#N: ...".
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$name.log" | grep -o '[0-9]*$' | tail -1)
  [ -n "$execs" ] || execs=$(grep -ao '^#[0-9]*: cov' "$logs/$name.log" | tail -1 | tr -dc '0-9')
  execs=${execs:-0}
  findings=$(find "$build/findings/$name" -type f 2>/dev/null | wc -l)
  echo "FUZZ $name executions $execs findings $findings"
  [ "$findings" -eq 0 ] || status=1
  if [ -z "$min" ] || [ "$execs" -lt "$min" ]; then min=$execs; fi
done
echo "BENCH fuzz_execs_min ${min:-0} runs"
[ $status -eq 0 ] || echo "findings under $build/findings (logs in $logs)"
exit $status
