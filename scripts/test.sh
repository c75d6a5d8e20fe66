#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test;
# without arguments also the audio thread test (ThreadSanitizer), a short fuzzing run,
# the armel leg under qemu-user and the web leg (WebAssembly under node and in headless
# Chromium), then prints the figures the suites left behind.
#
# With CTest arguments (say -R e2e) only the host's own tests run, filtered.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

bash scripts/install-deps.sh
build=build-test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DWATCHPOST_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
rm -rf "$build/figures"
status=0
(cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@") || status=1

# Arguments pick some of the tests; the builds of their own come with the whole run.
if [ $# -eq 0 ]; then
  host=$((SECONDS - start))
  rm -f build-tsan/figures.txt build-fuzz/figures.txt
  bash scripts/audio-thread-test.sh || status=1
  bash scripts/fuzz.sh 60 || status=1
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
  echo "time: host build and tests ${host} s, armel leg ${arm} s, web leg ${web} s, whole run $((SECONDS - start)) s"
fi
exit "$status"
