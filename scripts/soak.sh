#!/usr/bin/env bash
# The long forms of the crash and soak suites (make soak), ending with their BENCH figures:
# 1000 kills during saves of progress and purchases, and 2000 random shots plus the close-range
# ones. CARROM_SOAK_KILLS and CARROM_SOAK_SHOTS change the sizes.
set -uo pipefail
build=${1:-build/test}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A small quarantine, so resident memory shows what the game keeps rather than what the
# sanitizer holds back.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:quarantine_size_mb=16}
export CARROM_SOAK_KILLS=${CARROM_SOAK_KILLS:-1000} CARROM_SOAK_SHOTS=${CARROM_SOAK_SHOTS:-2000}
# Every fault counts here, also those make test only reports.
export CARROM_SOAK_STRICT=1
summary=$(mktemp)
status=0
"$build/tests/test_engine_storage" --gtest_filter='*SurvivesKills*' | tee -a "$summary" || status=1
"$build/tests/test_soak" | tee -a "$summary" || status=1
echo
echo "== summary"
grep '^BENCH ' "$summary"
rm -f "$summary"
exit $status
