#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ (the fuzz preset) and fuzzes them for SECONDS (default 60) with
# tests/fuzz/run.sh, the run CTest's fuzz_run makes in the fuzz workflow: kept crash
# inputs first, then every target side by side. A crash input is copied into
# fuzz/regressions/<target>/ and the script fails.
#
# With --long, the same run also samples each target's resident memory (VmRSS)
# once a minute into build-fuzz/logs/<target>-rss.txt and ends by printing it
# at the first minute and every tenth: a target that keeps state between
# inputs shows as a figure that climbs (docs/TESTING.md, "Long runs").
#
# Usage: scripts/fuzz.sh [--long] [SECONDS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash

bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
mkdir -p build-fuzz/logs
cmake --build --preset fuzz >build-fuzz/logs/build.log 2>&1 || {
  tail -n 40 build-fuzz/logs/build.log >&2
  exit 1
}
exec bash tests/fuzz/run.sh build-fuzz "$@"
