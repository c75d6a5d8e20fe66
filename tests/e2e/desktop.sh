#!/usr/bin/env bash
# The desktop options in a real X server. Started as the launchers start it
# (--desktop), the game is paced, never two frames of play within one 10 ms
# tick, and its recording replays headless to the same screens and lines as a
# game played without the pace would. The game-over screen, covered by
# another window and uncovered (a desktop without a compositor), shows its
# verdict again.
#
# Arguments: the game binary and the build directory (the working directory).
set -uo pipefail

game=$(realpath "$1")
build=$(realpath "$2")
cd "$build"
XS_NAME=desktop
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-desktop.XXXXXX")
# shellcheck source=tests/e2e/x_session.bash
source "$(dirname "$0")/x_session.bash"
trap 'xs_cleanup; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "desktop: FAIL: $tool is missing" >&2; exit 1; }
done
[ -x "$build/x11-cover" ] || { echo "desktop: FAIL: no $build/x11-cover" >&2; exit 1; }
xs_start_x || { echo "desktop: FAIL: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
xs_say "X server on $DISPLAY"

failures=0
fail() {
  echo "desktop: FAIL: $*" >&2
  failures=$((failures + 1))
}
die() {
  fail "$*"
  [ -s "$work/game.err" ] && { echo "--- game stderr:" >&2; tail -n 20 "$work/game.err" >&2; }
  exit 1
}

# No pad mapping of the machine's user may change what the test sees.
export XDG_CONFIG_HOME="$work/config"
# --desktop opens a window three times the screen, as the launchers' game does.
XS_SCALE=3
xs_start_game "$work/menu.log" --desktop --record "$work/live.wpj" --lines "$work/live.lines" \
  --frame-crcs "$work/live.crc" || die "no game window appeared"
xs_start_play || die "play never began"
xs_say "playing"
sleep 3
xs_leave_post || die "no game-over screen"
xs_say "verdict shown"

# ---- Covered and uncovered: the verdict comes back.
ASAN_OPTIONS=detect_leaks=0 "$build/x11-cover" "$XS_WINDOW" || fail "the window could not be covered"
shown=0
for _ in $(seq 1 30); do
  if xs_game_over; then
    shown=1
    break
  fi
  sleep 0.2
done
if ((shown)); then
  xs_say "the verdict is shown again after the window was uncovered"
else
  fail "the uncovered game-over window does not show the verdict"
fi

# x on the game-over screen quits.
sleep 0.6
xdotool key --delay 60 x
xs_wait_exit 30 || die "the game did not leave after x on the game-over screen"
[ "$XS_STATUS" = 0 ] || fail "the game left with status $XS_STATUS"

# ---- The paced game replays headless to the same screens and lines.
if ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$build/watchpost-replay" "$work/live.wpj" \
    --lines "$work/replay.lines" --frame-crcs "$work/replay.crc" >"$work/replay.out" 2>"$work/replay.err"; then
  cmp -s "$work/live.crc" "$work/replay.crc" || fail "the replay showed other screens than the paced game"
  cmp -s "$work/live.lines" "$work/replay.lines" || fail "the replay's per-second lines differ from the paced game's"
  xs_say "paced game replayed headless: $(wc -l <"$work/live.crc") screens the same"
else
  fail "the paced game's journal did not replay: $(cat "$work/replay.err")"
fi

# ---- Paced: at most one frame of play per 10 ms tick of game time (a frame
# or two more where a game starts).
# The summary: "summary: games G, game time S.sss s, frames N, ..."
read -r frames game_ms < <(sed -n 's/^summary: .*game time \([0-9]*\)\.\([0-9]*\) s, frames \([0-9]*\),.*/\3 \1\2/p' "$work/replay.out")
game_ms=$((10#${game_ms:-0}))
if [ -n "${frames:-}" ] && ((game_ms > 0)); then
  xs_say "$frames frames of play in $game_ms ms of game time"
  ((frames > 50)) || fail "only $frames frames of play"
  ((frames * 10 <= game_ms + 50)) || fail "$frames frames in $game_ms ms: closer together than one tick"
else
  fail "no frame count in the replay's summary: $(cat "$work/replay.out")"
fi

((failures == 0)) || exit 1
xs_say "all checks passed"
