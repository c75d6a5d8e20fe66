#!/usr/bin/env bash
# Builds the audio thread test alone with ThreadSanitizer into build-tsan/ and
# runs it: the mixer on SDL's audio thread against the main thread's sound
# requests and volume changes. Any ThreadSanitizer report fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash

bash scripts/install-deps.sh
build=build-tsan
mkdir -p "$build"
cmake --preset tsan >/dev/null
cmake --build "$build" -j "$(nproc)" --target audio_thread_test >"$build/build.log" 2>&1 || {
  tail -n 40 "$build/build.log" >&2
  exit 1
}
# halt_on_error: the first report ends the run with a failure status.
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" "$build/audio_thread_test" | tee "$build/audio_thread_test.log"
grep '^audio thread:' "$build/audio_thread_test.log" >"$build/figures.txt"
