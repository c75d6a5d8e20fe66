#!/usr/bin/env bash
# Installs what is missing and runs every platform's workflow in turn
# (`cmake --workflow --preset P`: configure, build, test and, where the platform ships
# one, package), then the documented commands no workflow runs, and prints the
# figures the suites left behind and the time of each workflow.
#
# With CTest arguments (say -R e2e) only the host's own tests run, filtered.
# --quick: only the host's unit tests (CTest label "unit"), in the same build.
#
# The whole run, and CI through it, also runs the tests that change the machine
# (the package test installs and removes the .deb): the linux preset turns them on.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
source scripts/ccache.bash
source scripts/build-folders.bash
forget_other_generators build build-*
# Builds and CTest use every core this machine has.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
if [ "${1:-}" = "--quick" ]; then
  shift
  [ $# -eq 0 ] || { echo "usage: bash scripts/test.sh [--quick | CTEST_ARGUMENTS...]" >&2; exit 2; }
  bash scripts/install-deps.sh
  cmake --preset asan -DWATCHPOST_SYSTEM_TESTS=OFF >/dev/null
  suites=(shell floor sim view play desktop compat sdl12 loading record layout)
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

build=build-test
if [ $# -gt 0 ]; then
  # Some of the host's tests, chosen by CTest's own arguments.
  bash scripts/provision.sh linux
  cmake --preset linux >/dev/null
  cmake --build --preset linux
  status=0
  ctest --preset linux "$@" || status=1
  exit $status
fi

# Every platform, in this order: the host first (its data is every other build's
# reference), the sanitizer and fuzzing runs, the packages, then the cross builds.
platforms=(linux tsan fuzz linux-release linux-portable armel arm64 web windows handheld-aarch64 handheld-armhf handheld-x86_64)
bash scripts/provision.sh "${platforms[@]}"
rm -rf "$build/figures" build-tsan/figures.txt build-fuzz/figures.txt
status=0
times=()
for platform in "${platforms[@]}"; do
  leg_start=$SECONDS
  echo "---- $platform: cmake --workflow --preset $platform"
  cmake --workflow --preset "$platform" || { status=1; echo "---- $platform: FAILED"; }
  times+=("$platform $((SECONDS - leg_start)) s")
done
# The port as distributed: one zip with the three handheld builds (checked whole by the
# x86_64 workflow's handheld.port.all_architectures).
cpack --preset handheld || status=1
# The documented commands no workflow runs (play.sh, the measuring scripts, the page's
# audit), with short arguments: after the web workflow, whose site the audit reads.
leg_start=$SECONDS
echo "---- documented commands: ctest --preset documented"
ctest --preset documented || status=1
times+=("documented commands $((SECONDS - leg_start)) s")

echo "---- Figures"
if [ -f "$build/figures/bad-data.txt" ]; then
  awk -F'\t' '{ n++; if ($1 == "accepted") a++; else r++ }
    END { printf "bad data: %d cases tried: %d refused with one line and status 1, %d accepted and run\n", n, r, a }' \
    "$build/figures/bad-data.txt"
fi
for figures in "$build/figures/quit.txt" "$build/figures/flood.txt" "$build/figures/soak.txt" build-tsan/figures.txt; do
  if [ -f "$figures" ]; then cat "$figures"; fi
done
if [ -f build-fuzz/figures.txt ]; then sed 's/^/fuzz: /' build-fuzz/figures.txt; fi
(IFS=,; echo "time: ${times[*]}, whole run $((SECONDS - start)) s" | sed 's/,/, /g')
exit "$status"
