#!/usr/bin/env bash
# The kept settings, in a real X server with a window manager, in the test's own config folder:
# F11 in the game writes "fullscreen = yes" to settings.conf, and the next start opens full
# screen (the window covers the screen, the game plays in it); --windowed then wins over the
# file without changing it; the window resized by the window manager keeps its whole factor
# for the next start; a damaged settings file costs one line on standard error and the game
# plays with the defaults.
#
# Arguments: the game binary and the build directory (the working directory).
set -uo pipefail

game=$(realpath "$1")
build=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
cd "$build"
XS_NAME=settings
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-settings.XXXXXX")
# shellcheck source=tests/e2e/x_session.bash
source "$here/x_session.bash"
trap 'xs_cleanup; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

xs_need_tools
failures=0
fail() {
  echo "settings: FAIL: $*" >&2
  failures=$((failures + 1))
}

width=1366
height=768
factor=3 # the largest whole factor of 320x240 in 1366x768
settings="$work/config/watchpost/settings.conf"

# The game's window as X has it: "WIDTHxHEIGHT+X+Y", the place on the screen included.
window_geometry() {
  xwininfo -id "$XS_WINDOW" 2>/dev/null |
    awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4} /^ *Width:/ {w = $2} /^ *Height:/ {h = $2}
         END {print w "x" h "+" x "+" y}'
}

# Waits up to 15 s for the game's window to be GEOMETRY (a pattern).
wait_geometry() { # PATTERN
  local deadline=$((SECONDS + 15))
  while ((SECONDS < deadline)); do
    # shellcheck disable=SC2053
    [[ $(window_geometry) == $1 ]] && return 0
    sleep 0.2
  done
  return 1
}

# Waits up to 15 s for settings.conf to hold the line LINE.
wait_setting() { # LINE
  local deadline=$((SECONDS + 15))
  while ((SECONDS < deadline)); do
    grep -qx "$1" "$settings" 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}

# Asks the game to quit as a desktop does; it must leave with status 0.
quit_game() {
  kill -TERM "$XS_GAME_PID"
  xs_wait_exit 30 || xs_die "the game did not leave after SIGTERM"
  [ "$XS_STATUS" = 0 ] || fail "the game left with status $XS_STATUS"
}

XS_SCREEN="${width}x${height}x24" xs_start_x || xs_die "Xvfb did not start: $(cat "$work/xvfb.log")"
xs_start_wm || xs_die "the window manager did not start: $(cat "$work/wm.log")"
xs_say "X server ${width}x${height} on $DISPLAY, with openbox"

# ---- F11 in the game: kept.
[ -e "$settings" ] && xs_die "the test's config folder already holds $settings"
xs_start_game "$work/menu.log" || xs_die "no game window appeared"
xs_start_play || xs_die "play never began"
xdotool key F11
wait_geometry "${width}x${height}+0+0" || fail "F11 did not take the game full screen (its window is $(window_geometry))"
if wait_setting "fullscreen = yes"; then
  xs_say "F11 kept: $(grep -v '^#' "$settings" | tr '\n' ' ')"
else
  fail "F11 did not keep full screen: $(cat "$settings" 2>/dev/null || echo 'no settings file')"
fi
quit_game
xs_stderr_clean || fail "the game wrote to standard error: $(cat "$work/game.err")"
leftovers=$(find "$work/config/watchpost" -mindepth 1 ! -name settings.conf)
[ -z "$leftovers" ] || fail "the settings folder holds more than settings.conf: $leftovers"

# ---- The next start opens full screen: the window covers the screen, and the
# game plays in it, by the whole factor, centred.
xs_start_game "$work/menu.log" || xs_die "no game window appeared at the second start"
if wait_geometry "${width}x${height}+0+0"; then
  xs_say "started again: the window covers the screen ($(window_geometry))"
else
  fail "started again, the window is $(window_geometry), not the ${width}x${height} screen"
fi
XS_SCALE=$factor XS_LEFT=$(((width - 320 * factor) / 2)) XS_TOP=$(((height - 240 * factor) / 2)) xs_start_play ||
  fail "play never began full screen"
quit_game

# ---- --windowed wins over the file, and is not written into it; the window
# resized by the window manager keeps its whole factor for the next start.
xs_start_game "$work/menu.log" --windowed || xs_die "no game window appeared with --windowed"
wait_geometry "320x240+*" || fail "--windowed gave a $(window_geometry) window, not 320x240"
xs_start_play || fail "play never began with --windowed"
xdotool windowsize "$XS_WINDOW" 700 500
wait_geometry "700x500+*" || fail "the window did not become 700x500 (it is $(window_geometry))"
wait_setting "scale = 2" || fail "the resized window's factor 2 was not kept: $(cat "$settings")"
quit_game
grep -qx "fullscreen = yes" "$settings" || fail "--windowed changed the kept full screen: $(cat "$settings")"
xs_stderr_clean || fail "the game wrote to standard error: $(cat "$work/game.err")"
xs_start_game "$work/menu.log" --windowed || xs_die "no game window appeared with --windowed again"
if wait_geometry "640x480+*"; then
  xs_say "--windowed over the file: a window 2 times the screen, as kept"
else
  fail "with scale = 2 kept, --windowed gave a $(window_geometry) window, not 640x480"
fi
quit_game

# ---- A damaged file: one line on standard error, the defaults (a 320x240
# window), and the game plays.
printf 'scale = 2\nfullscreen = maybe\n' >"$settings"
xs_start_game "$work/menu.log" || xs_die "no game window appeared with a damaged settings file"
wait_geometry "320x240+*" || fail "with a damaged file the window is $(window_geometry), not the default 320x240"
xs_start_play || fail "play never began with a damaged settings file"
quit_game
said="watchpost: $settings line 2: fullscreen wants yes or no, not 'maybe'; playing with the default settings"
grep -vE '^watchpost: no sound device \(.*\): playing without sound$' "$work/game.err" >"$work/own.err"
if [ "$(cat "$work/own.err")" = "$said" ]; then
  xs_say "a damaged file: one line, and the game played"
else
  fail "a damaged file should cost the one line '$said'; standard error held: $(cat "$work/game.err")"
fi
[ "$(cat "$settings")" = "$(printf 'scale = 2\nfullscreen = maybe')" ] || fail "the damaged file was changed: $(cat "$settings")"

if ((failures > 0)); then
  echo "settings: $failures failure(s)" >&2
  exit 1
fi
xs_say "PASS"
