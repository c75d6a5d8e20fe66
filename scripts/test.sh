#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test;
# without arguments also the audio thread test (ThreadSanitizer), a short fuzzing run,
# the armel leg under qemu-user, the web leg (WebAssembly under node and in headless
# Chromium), the Windows leg (mingw-w64's programs under wine), the documented
# commands no other leg runs and the handhelds' port folder
# (scripts/handheld-test.sh), then prints the figures the suites left behind
# and the time of each leg.
#
# With CTest arguments (say -R e2e) only the host's own tests run, filtered.
# --quick: only the host's unit tests (CTest label "unit"), in the same build.
#
# The whole run, and CI through it, also runs the tests that change the machine
# (the package test installs and removes the .deb): WATCHPOST_SYSTEM_TESTS=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
source scripts/ccache.bash

if [ "${1:-}" = "--quick" ]; then
  shift
  [ $# -eq 0 ] || { echo "usage: bash scripts/test.sh [--quick | CTEST_ARGUMENTS...]" >&2; exit 2; }
  bash scripts/install-deps.sh
  cmake --preset asan -DWATCHPOST_SYSTEM_TESTS=OFF >/dev/null
  suites=(shell sim view play desktop compat sdl12 loading record layout)
  cmake --build build-test -j "$(nproc)" "${suites[@]/#/--target=test_}"
  # Each suite's tests in one process (CTest would start one per test, which
  # costs more than most of them; `ctest --preset quick` does that), two
  # processes at a time: the longest suite alone, the others one after another.
  # Headless on purpose: the dummy video driver, named. No sound driver is
  # named: the game copes without a device by itself, as on players' machines.
  export SDL_VIDEODRIVER=dummy
  unset SDL_AUDIODRIVER
  suite() {
    if (cd build-test && "./test_$1" --gtest_brief=1 >"quick-$1.log" 2>&1); then
      echo "$1: $(grep -o '[0-9]* tests\?' build-test/"quick-$1.log" | tail -n 1) passed"
    else
      cat "build-test/quick-$1.log"
      echo "$1: FAILED (build-test/quick-$1.log)"
      return 1
    fi
  }
  status=0
  suite shell & first=$!
  rest=0
  for s in "${suites[@]:1}"; do suite "$s" || rest=1; done
  wait "$first" || status=1
  [ $rest -eq 0 ] || status=1
  echo "time: quick loop $((SECONDS - start)) s"
  exit $status
fi

bash scripts/install-deps.sh
build=build-test
cmake --preset asan -DWATCHPOST_SYSTEM_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
# The unit tests are headless on purpose (the end-to-end ones unset this);
# no sound driver is named, as no player names one.
export SDL_VIDEODRIVER=dummy
unset SDL_AUDIODRIVER
rm -rf "$build/figures"
status=0
(cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@") || status=1

# Arguments pick some of the tests; the builds of their own come with the whole run.
if [ $# -eq 0 ]; then
  host=$((SECONDS - start))
  rm -f build-tsan/figures.txt build-fuzz/figures.txt
  leg_start=$SECONDS
  bash scripts/audio-thread-test.sh || status=1
  tsan=$((SECONDS - leg_start))
  leg_start=$SECONDS
  bash scripts/fuzz.sh 60 || status=1
  fuzz=$((SECONDS - leg_start))
  # The same unit tests built for the handheld's kind of CPU (ARMv4T,
  # soft-float) and run under emulation, without sanitizers; the data must be
  # this build's, and the committed journals must replay to the same lines.
  arm_start=$SECONDS
  WATCHPOST_REFERENCE_DATA="$PWD/$build/data" bash scripts/cross-test.sh armel || status=1
  arm=$((SECONDS - arm_start))
  # The web build: the journals replayed in WebAssembly to the same lines,
  # and the page played in headless Chromium.
  web_start=$SECONDS
  bash scripts/web-test.sh || status=1
  web=$((SECONDS - web_start))
  # The Windows build under wine: the journals and a random player to the
  # native run hashes, the game's window under Xvfb.
  windows_start=$SECONDS
  bash scripts/windows-test.sh || status=1
  windows=$((SECONDS - windows_start))
  # The documented commands no other leg runs (play.sh, the measuring
  # scripts, the page's audit), with short arguments.
  documented_start=$SECONDS
  bash scripts/documented-commands.sh || status=1
  documented=$((SECONDS - documented_start))
  # The handhelds' port folder: built against Debian 11's C library and SDL2,
  # its programs' needs checked, the journals replayed on aarch64 and armhf
  # under qemu-user, and its launch script run here on x86-64.
  handheld_start=$SECONDS
  WATCHPOST_REFERENCE_DATA="$PWD/$build/data" bash scripts/handheld-test.sh || status=1
  handheld=$((SECONDS - handheld_start))
fi

echo "---- Figures"
if [ -f "$build/figures/bad-data.txt" ]; then
  awk -F'\t' '{ n++; if ($1 == "accepted") a++; else r++ }
    END { printf "bad data: %d cases tried: %d refused with one line and status 1, %d accepted and run\n", n, r, a }' \
    "$build/figures/bad-data.txt"
fi
for figures in "$build/figures/quit.txt" "$build/figures/flood.txt" "$build/figures/soak.txt"; do
  if [ -f "$figures" ]; then cat "$figures"; fi
done
if [ $# -eq 0 ]; then
  if [ -f build-tsan/figures.txt ]; then cat build-tsan/figures.txt; fi
  if [ -f build-fuzz/figures.txt ]; then sed 's/^/fuzz: /' build-fuzz/figures.txt; fi
  echo "time: host build and tests ${host} s, audio thread test ${tsan} s, fuzzing ${fuzz} s, armel leg ${arm} s, web leg ${web} s, Windows leg ${windows} s, documented commands ${documented} s, handheld leg ${handheld} s, whole run $((SECONDS - start)) s"
fi
exit "$status"
