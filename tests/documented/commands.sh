#!/usr/bin/env bash
# Tries the documented commands that no other leg runs, as a reader types them
# but with short arguments: the README's play command in a virtual X server,
# the measuring scripts of the performance guide and the page's audit. Each
# must end with status 0 and print the figure it promises; a command that
# stops working fails here instead of in a reader's hands.
#
#   ctest --preset documented      (after the linux, armel, arm64 and web workflows, whose builds it uses)
#
# The whole test run's last step, after the workflows. The figures printed are not
# kept: they come from a busy machine and from runs far shorter than the
# guide's own.
set -uo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-documented.XXXXXX")
status=0
XS_NAME=documented
# shellcheck source=tests/e2e/x_session.bash
source tests/e2e/x_session.bash
trap 'xs_cleanup; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# NAME, a pattern its output must hold, then the command. Prints the lines
# that matched, or the end of the output and FAIL.
try() {
  local name=$1 promise=$2 t0=$SECONDS
  shift 2
  if "$@" >"$work/$name.log" 2>&1 && grep -qE "$promise" "$work/$name.log"; then
    echo "ok   $name ($((SECONDS - t0)) s): $*"
    grep -E "$promise" "$work/$name.log" | head -n 4 | sed 's/^/       /'
  else
    echo "FAIL $name ($((SECONDS - t0)) s): $*"
    tail -n 20 "$work/$name.log" | sed 's/^/       /'
    status=1
  fi
}

# The README's play command: the game in a window, played a moment, left on x, x.
play() {
  xs_need_tools
  xs_start_x || { echo "Xvfb did not start"; return 1; }
  # A real window: the whole run exports SDL's dummy video driver for its
  # headless tests, and a reader's desktop has none; nor does it name a sound
  # driver (without a device the game plays silently by itself).
  env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER bash scripts/play.sh --lines "$work/play.lines" \
    >"$work/game.out" 2>"$work/game.err" &
  XS_GAME_PID=$!
  # The build comes first, as long as it takes; once the script has become
  # the game, its window has a minute to show.
  local window="" deadline=""
  while [ -z "$window" ] && { [ -z "$deadline" ] || ((SECONDS < deadline)); }; do
    kill -0 "$XS_GAME_PID" 2>/dev/null || { cat "$work/game.err"; return 1; }
    if [ -z "$deadline" ] && [[ $(readlink "/proc/$XS_GAME_PID/exe" 2>/dev/null) == */watchpost ]]; then
      deadline=$((SECONDS + 60))
    fi
    window=$(timeout 5 xdotool search --onlyvisible --name '^Watchpost$' 2>/dev/null | head -n 1)
    [ -n "$window" ] || sleep 0.5
  done
  [ -n "$window" ] || { echo "no game window"; return 1; }
  xdotool windowfocus "$window" 2>/dev/null
  sleep 2 # the title ignores releases in its first half second
  local _
  for _ in $(seq 1 60); do
    [ "$(grep -c '^game 1 time' "$work/play.lines" 2>/dev/null)" -ge 2 ] && break
    xdotool key --delay 60 b
    sleep 0.5
  done
  grep -q '^game 1 time' "$work/play.lines" 2>/dev/null || { echo "the game never started"; return 1; }
  xdotool key --delay 60 x
  sleep 3 # the verdict, then its half second before it takes keys
  xdotool key --delay 60 x
  xs_wait_exit 30 || { echo "the game did not leave after x, x"; return 1; }
  echo "played $(grep -c '^game 1 time' "$work/play.lines") game seconds; the game left with status $XS_STATUS"
  [ "$XS_STATUS" = 0 ]
}

try play 'left with status 0' play
xs_cleanup
# That X server is gone; a DISPLAY naming it would reach every command below
# (the sanitizer builds' SDL then leaves libdbus's failed connection behind,
# which LeakSanitizer reports as a leak: the soak and the fuzz target failed so).
unset DISPLAY
try no-draw 'the same [0-9]+ lines' bash scripts/no-draw.sh 1
try cost-curve 'wrote .*cost-curve.png' bash scripts/cost-curve.sh 1 "$work/cost-curve"
if [ -s "$work/cost-curve/cost-curve.png" ] && [ "$(wc -l <"$work/cost-curve/cost-curve.csv")" -ge 2 ]; then
  echo "       the curve: $(tail -n 1 "$work/cost-curve/cost-curve.csv")"
else
  echo "FAIL cost-curve: no curve written"
  status=1
fi
try cpu-in-play '% of a core' bash scripts/cpu-in-play.sh 2
# Instructions per frame over a journal of one game minute (the committed ones
# would take minutes under callgrind).
(cd build && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./watchpost-replay --random-player 4 --minutes 1 \
  --save "$work/one-minute.wpj" --lines /dev/null >"$work/one-minute.log" 2>&1) ||
  { echo "FAIL instructions: no one-minute journal"; cat "$work/one-minute.log"; status=1; }
try instructions 'instructions per frame: [0-9]+' bash scripts/instructions.sh "$work/one-minute.wpj"
try instructions-undrawn 'instructions per frame: [0-9]+' bash scripts/instructions.sh "$work/one-minute.wpj" --no-draw
# The journal's cost against the reader's budget (docs/JOURNAL.md).
try journal-cost 'at most [0-9.]+% of its budget' python3 scripts/journal-cost.py tests/journals/catch.wpj "$work/one-minute.wpj"
# The Release runner's headless speed, on a minute of the random player.
try replay-speed 'speed [0-9.]+x real time' env -C build SDL_VIDEODRIVER=dummy ./watchpost-replay \
  --random-player 7 --minutes 1 --lines /dev/null
try view-bench 'city view, .* x plain copy' bash scripts/view-bench.sh 2
# The graph's builds and the full table's tick, in the build view-bench.sh made.
try bench-sim '^BM_SimulationTickFullTable ' env SDL_VIDEODRIVER=dummy build-bench/watchpost_bench \
  --benchmark_filter='BuildNavGraph|SimulationTickFullTable'
# The long soak and the fuzz targets' memory, a minute each.
try soak 'min of game time in [0-9]+ games' bash scripts/soak.sh 1 1
try fuzz-long 'MB at 1 min' bash scripts/fuzz.sh --long 60 map_fuzzer
# The armel commands, on the Release build the armel leg (cmake --workflow --preset armel) made:
# the benchmarks under qemu (the frame against the stretch at four zooms),
# and the profile of the sway alone (the frame's logs would be ten times the
# size).
if [ -x build-armel/watchpost_bench ]; then
  try cross-release-bench 'BM_DrawnFrame768Pedestrians/[0-3] .*one stretch' bash scripts/cross-release.sh armel --bench
  try qemu-profile 'guest instructions per iteration' bash scripts/qemu-profile.sh 'BM_FramePart/0/0$' 'BM_PlainCopy$' 5
  # The frame's parts timed alone under qemu-arm (two repetitions, not five).
  try frame-parts '^BM_FramePart/[0-2]/[0-3]_median' env SDL_VIDEODRIVER=dummy \
    qemu-arm -L "${XDG_CACHE_HOME:-$HOME/.cache}/watchpost/sysroot/armel" build-armel/watchpost_bench \
    --benchmark_filter=BM_FramePart --benchmark_repetitions=2 --benchmark_report_aggregates_only=true
else
  echo "FAIL cross-release-bench, qemu-profile: no build-armel (run cmake --workflow --preset armel first)"
  status=1
fi
# The arm64 benchmarks under qemu-aarch64 (a Release build of its own).
try cross-release-bench-arm64 'BM_DrawnFrame768Pedestrians/[0-3] .*one stretch' bash scripts/cross-release.sh arm64 --bench
# The web build's own commands, on the site and runner the web leg built.
if [ -f build-web/site/index.html ]; then
  try web-size '^Site: .* gzipped' bash scripts/site-size.sh
  try web-audit '^(mobile|desktop): ' bash scripts/web-audit.sh
  try web-speed 'wasm / native' env WATCHPOST_WEB_BUILT=1 bash scripts/web-speed.sh 1 1
else
  echo "FAIL web-audit, web-speed: no build-web/site (run cmake --workflow --preset web first)"
  status=1
fi
echo "documented commands: $((SECONDS - start)) s"
exit "$status"
