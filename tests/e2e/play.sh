#!/usr/bin/env bash
# The real game in a real X server: key presses and releases, screenshots, the
# sound written to disk and the exit status, each checked by a GoogleTest of
# e2e-play-checks (tests/e2e/play_checks.cpp); the game is recorded and its
# journal replayed headless to the same screens.
#
# Arguments: the game binary and the build directory (the working directory).
# With WATCHPOST_UPDATE_SCREENSHOTS=1 the screenshots also replace those in
# docs/screenshots/; otherwise they stay in <build>/e2e-screenshots/.
set -uo pipefail

game=$(realpath "$1")
build=$(realpath "$2")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
checks="$build/e2e-play-checks"
cd "$build"
XS_NAME=e2e
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-e2e.XXXXXX")
shots_dir="$build/e2e-screenshots"
mkdir -p "$shots_dir"
# shellcheck source=tests/e2e/x_session.bash
source "$(dirname "$0")/x_session.bash"
trap 'xs_cleanup; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
failures=0

say() { xs_say "$@"; }
die() { xs_die "$@"; }

xs_need_tools
[ -x "$checks" ] || die "no $checks (built with the tests)"

# Runs one check of e2e-play-checks; its GoogleTest report goes to the log
# unless `quiet` is given. A failed check counts. Started in the X session,
# SDL keeps allocations of the desktop's libraries for the life of the process.
check() { # test [quiet]
  if [ "${2:-}" = quiet ]; then
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$checks" --gtest_filter="$1" >/dev/null 2>&1
    return
  fi
  if ! ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$checks" --gtest_filter="$1" --gtest_brief=1; then
    failures=$((failures + 1))
    return 1
  fi
}

# A screenshot of the game window as a BMP for the checks, and as a PNG in
# the screenshots folder.
shot() { # name
  import -window "$wid" "$work/$1.png" 2>>"$work/import.err" || return 1
  convert "$work/$1.png" -alpha off -type TrueColor "BMP3:$work/$1.bmp" || return 1
  cp "$work/$1.png" "$shots_dir/$1.png"
  export WATCHPOST_E2E_SHOT="$work/$1.bmp"
}

# Retakes screenshots until the check passes (the game draws continuously);
# at the deadline the last screenshot's check reports what differs.
wait_for_screen() { # test seconds screenshot-name
  local deadline=$((SECONDS + $2)) tries=0
  while ((SECONDS < deadline)); do
    tries=$((tries + 1))
    if shot "$3" && check "PlayScreens.$1" quiet; then
      say "$1: seen after $tries screenshot(s)"
      return 0
    fi
    sleep 0.3
  done
  if ! shot "$3"; then
    failures=$((failures + 1))
    say "$1: no screenshot"
    return 1
  fi
  check "PlayScreens.$1"
}

key() { xdotool key --delay 60 "$@"; }

# ---- Start an X server on a free display.
xs_start_x || die "Xvfb did not start: $(cat "$work/xvfb.log")"
say "X server on $DISPLAY"

# ---- Start the game.
export WATCHPOST_E2E_WORK="$work"
audio="$work/audio.raw"
(
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" SDL_DISKAUDIODELAY=1
  export WATCHPOST_MENU_LOG="$work/menu.log"
  export SDL12COMPAT_WINDOW_SCALING=1 SDL12COMPAT_SCALE_METHOD=nearest
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  unset SDL_VIDEODRIVER
  # Recording only watches: the same game is then replayed headless.
  exec "$game" --record "$work/live.wpj" --lines "$work/live.lines" --frame-crcs "$work/live.crc"
) >"$work/game.out" 2>"$work/game.err" &
XS_GAME_PID=$!

wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Watchpost$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || die "no game window appeared"
xdotool mousemove --window "$wid" 300 230
xdotool windowfocus "$wid" 2>/dev/null
say "game window $wid"

# ---- Title screen. Releases count only after 500 ms; any ordinary key starts.
wait_for_screen TitlePromptOverItsShadowThatCarriesTheVersion 240 title || die "the title prompt never showed"
sleep 1
key b

# ---- Play at zoom 1: the HUD's steady lines and the idle crosshair.
wait_for_screen HudAndIdleCrosshairAtZoom1 30 play-zoom1 || die "no game frame with the HUD"

# The shot: the crosshair turns into closing lines and the clip is heard.
# Only the sound written from here on is searched for the clip.
export WATCHPOST_E2E_AUDIO_FROM=$(($(stat -c %s "$audio" 2>/dev/null || echo 0) / 4 * 4))
key space
sleep 0.3
shot shot || die "no screenshot after the shot"
check PlayScreens.CrosshairCoolingDownWithClosingLines
sleep 1
check LiveGame.ShotHeardAtVolumeDivisor8

# After the 3000 ms cooldown the idle crosshair returns.
wait_for_screen IdleCrosshairAfterTheCooldown 30 play-zoom1

# ---- Zoom in twice: 1.0 -> 0.5 -> 0.25, one step per press.
key a
wait_for_screen ZoomedInOnce 20 zoom-half
key a
wait_for_screen ZoomedInTwice 20 play-zoom4
# Pan a little for a livelier picture, then take it again once the view settles.
xdotool keydown Right
sleep 0.6
xdotool keyup Right
sleep 1.5
shot play-zoom4 || die "no screenshot at zoom 0.25"

# ---- Leaving the post: the release of x opens the game-over screen.
key x
wait_for_screen GameOverForLeavingThePost 30 game-over || die "no game-over screen"

# ---- Releasing x again on the verdict leaves the program through the menu program.
key x
xs_wait_exit 20 || die "the game did not end after x on the game-over screen"
export WATCHPOST_E2E_STATUS=$XS_STATUS
check LiveGame.LeftThroughTheMenuProgram

# The game just played, replayed headless from its journal; the journal is
# kept in the build folder.
cp "$work/live.wpj" "$build/e2e-live.wpj"
check LiveGame.ReplaysHeadlessToTheSameScreensAndLines

if [ "${WATCHPOST_UPDATE_SCREENSHOTS:-0}" = 1 ]; then
  mkdir -p "$source_dir/docs/screenshots"
  for name in title play-zoom1 play-zoom4 game-over; do
    cp "$shots_dir/$name.png" "$source_dir/docs/screenshots/$name.png"
  done
  say "screenshots copied to docs/screenshots/"
fi

if ((failures > 0)); then
  echo "--- game stderr:" >&2
  tail -n 30 "$work/game.err" >&2
  say "$failures check(s) failed"
  exit 1
fi
say "all checks passed"
exit 0
