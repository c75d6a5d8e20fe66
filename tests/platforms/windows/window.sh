#!/usr/bin/env bash
# The Windows game in its real window under wine and Xvfb, with no SDL driver named (as a
# player's Windows has none) and so on wine's own audio: the window is 960x720 by default
# (three times the screen), the title screen in it is the native one pixel for pixel in
# RGB565, each a 3x3 block (tests/e2e/sharp_picture.py), a key starts play, x leaves the
# post and x again quits through the exit handler with status 0, as do the Task Manager's
# "End task" (taskkill) and a window close during play, each with a complete journal. The X server (xvfb.sh) and the wine prefix made on it
# (wine_prefix.sh, WINEPREFIX) are CTest fixtures of tests/platforms/windows.cmake.
#
#   window.sh WINE GAME.exe NATIVE_RUNNER DATA WORK X_STATE
#
# GAME.exe is the installed game, data\ beside it, started from the scratch folder WORK; the
# native runner (on DATA, the folder holding data/) gives the title screen's CRC and replays
# the journals recorded under wine. WATCHPOST_UPDATE_SCREENSHOTS=1 also copies the window's
# picture in play to docs/screenshots/windows-wine.png.
set -uo pipefail
wine=$1
exe=$(realpath "$2")
native_runner=$(realpath "$3")
native=$(realpath "$4")
work=$5
x_state=$6
rm -rf "$work" && mkdir -p "$work" || exit 1
work=$(realpath "$work")
DISPLAY=$(cat "$x_state/display") || { echo "no X server in $x_state" >&2; exit 1; }
export DISPLAY
XS_NAME=windows-window
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/x_session.bash
source "$(dirname "$0")/../../e2e/x_session.bash"
ok() { echo "ok   $*"; }
xs_need_tools
command -v python3 >/dev/null || xs_die "python3 is missing"
# The native title screen: the second frame of any journal (the first is the logo's).
"$native_runner" "$(dirname "$0")/../../journals/catch.wpj" --data "$native" --lines /dev/null \
  --frame-crcs "$work/native-catch.crc" >/dev/null || xs_die "the native runner failed"
title_crc=$(sed -n 2p "$work/native-catch.crc")

# The default window: three times the screen. xs_pixel reads the middle of each 3x3 block.
export XS_SCALE=3
window_size=960x720

# CRC-32 of the window's picture as the game takes a frame's (RGB565, little-endian), read
# back one pixel a block once every game pixel is a 3x3 block of one colour (the checker the
# desktop's full screen test uses); empty while it is not.
window_crc() {
  import -window "$XS_WINDOW" -depth 8 "rgb:$work/look.rgb" 2>/dev/null
  local k crc
  read -r k _ _ crc < <(python3 "$here/../../e2e/sharp_picture.py" "$work/look.rgb" 960 720 2>/dev/null)
  [ "$k" = 3 ] && echo "$crc"
}

# The game from the scratch folder (it finds data\ beside itself, as a player's
# unpacked or installed copy does); its journal ($1.wpj) and lines ($1.lines) go
# to the scratch folder too. Sets XS_GAME_PID and XS_WINDOW. A start whose window
# never shows is tried once more, saying so.
launch_game() {
  (
    cd "$work" || exit 1
    # The test preset exports SDL's dummy video driver for its headless
    # tests; wine hands the environment on to the program, whose SDL would then
    # never open a window.
    # Nor is a sound driver named, as none is on a player's Windows: wine's
    # own audio decides (here, without a sound card, it has no device and the
    # game plays silently, saying so once).
    unset SDL_VIDEODRIVER SDL_AUDIODRIVER
    WINEDEBUG=${WINDOW_WINEDEBUG:--all} exec "$wine" "$exe" --record "Z:$work/$1.wpj" --lines "Z:$work/$1.lines"
  ) >"$work/game.out" 2>"$work/game.err" &
  XS_GAME_PID=$!
  xs_wait_for_window 90
}
start_game() {
  if ! launch_game "$1"; then
    local first="still running"
    if kill -0 "$XS_GAME_PID" 2>/dev/null; then xs_stop_game; else wait "$XS_GAME_PID"; first="status $?"; fi
    echo "windows-window: no window on the first start ($first; stderr: $(tail -n 3 "$work/game.err" | tr '\n' ' ')); starting again"
    rm -f "$work/$1.wpj" "$work/$1.lines"
    launch_game "$1" || xs_die "no Watchpost window appeared"
  fi
  xdotool windowfocus "$XS_WINDOW" 2>/dev/null
}

# The title screen comes after the logo: waits for its picture.
wait_for_title() {
  crc=""
  local deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    crc=$(window_crc)
    [ "$crc" = "$title_crc" ] && return 0
    sleep 0.5
  done
  return 1
}

# The journal $1.wpj, completed by the exit handler, replays natively to the
# lines the game wrote live.
check_journal() {
  "$native_runner" "$work/$1.wpj" --data "$native" --lines "$work/$1-native.lines" >/dev/null ||
    xs_die "$2: the journal recorded under wine does not replay natively"
  cmp -s "$work/$1.lines" "$work/$1-native.lines" && [ -s "$work/$1.lines" ] ||
    xs_die "$2: the journal recorded under wine replays natively to other lines"
  ok "$2: the journal is complete: it replays natively to its $(wc -l <"$work/$1.lines") lines"
}

start_game window
geometry=$(xdotool getwindowgeometry "$XS_WINDOW" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "$window_size" ] || xs_die "the default window is $geometry, not $window_size"
ok "the default window is $geometry: three times the screen"
wait_for_title || xs_die "the title screen never showed as natively (window CRC $crc, native $title_crc)"
ok "the wine window shows the native title screen, every pixel a 3x3 block of its RGB565 colour (CRC $crc)"
xs_start_play 60 || xs_die "a key did not start play"
ok "a key starts play"
sleep 1
import -window "$XS_WINDOW" "$work/play.png" 2>/dev/null
if [ "${WATCHPOST_UPDATE_SCREENSHOTS:-}" = 1 ] && [ -s "$work/play.png" ]; then
  cp "$work/play.png" "$(dirname "$0")/../../../docs/screenshots/windows-wine.png"
fi
xs_leave_post 30 || xs_die "x did not leave the post"
ok "x leaves the post: the verdict shows"
xdotool key --delay 60 x
xs_wait_exit 30 || xs_die "x on the verdict did not quit"
[ "$XS_STATUS" = 0 ] || xs_die "the game quit with status $XS_STATUS"
# Wine's own ALSA driver, not the game, writes ALSA's complaints about the
# missing card to the process's standard error; a player's Windows has none.
grep -v '^ALSA lib ' "$work/game.err" >"$work/game-own.err"
xs_stderr_clean "$work/game-own.err" || xs_die "standard error holds more than the no-sound line"
ok "x again quits with status 0 (standard error: $(tr -d '\r' <"$work/game-own.err" | head -n 1))"
check_journal window "keys"

# Open fault: now and then wine's process of the game dies by a signal as it leaves after a
# WM_CLOSE (docs/TESTING.md). That one outcome is said and the case tried once more; any other
# status, or the signal twice, fails. CASE names the journal, WHAT the case in messages, and the
# command that follows ends the game during play.
close_during_play() { # CASE WHAT COMMAND...
  local case=$1 what=$2 attempt
  shift 2
  for attempt in 1 2; do
    start_game "$case"
    wait_for_title || xs_die "$what case: the title screen never showed"
    xs_start_play 60 || xs_die "$what case: a key did not start play"
    sleep 1
    "$@" || xs_die "$what case: the game could not be asked to close"
    xs_wait_exit 30 || xs_die "$what during play: still running 30 s later"
    if [ "$attempt" = 1 ] && [ "$XS_STATUS" -gt 128 ]; then
      echo "open fault: $what during play ended by signal $((XS_STATUS - 128)) (status $XS_STATUS): trying once more"
      continue
    fi
    break
  done
  [ "$XS_STATUS" = 0 ] || xs_die "$what during play: status $XS_STATUS"
  ok "$what during play quits with status 0"
  check_journal "$case" "$what"
}

# The Task Manager's "End task" (taskkill without /F: WM_CLOSE to the game's window) during
# play leaves through the exit handler too. (A windowed program has no console, so no
# Ctrl-C reaches it; wine hands a SIGINT on to console programs alone.)
end_task() {
  WINEDEBUG=-all "$wine" taskkill /im watchpost.exe >"$work/taskkill.out" 2>&1 ||
    { echo "taskkill failed: $(tr -d '\r' <"$work/taskkill.out")" >&2; return 1; }
}
close_during_play end-task "End task" end_task

# A window close during play (WM_DELETE_WINDOW, as a window manager's close
# button sends it), which wine turns into the window's WM_CLOSE: the same way
# out through the exit handler.
g++ -O1 -o "$work/x11-close" "$(dirname "$0")/../../e2e/x11_close.cpp" -lX11 ||
  xs_die "the window close tool did not build"
close_window() { "$work/x11-close" "$XS_WINDOW"; }
close_during_play close "a window close" close_window
