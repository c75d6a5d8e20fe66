#!/usr/bin/env bash
# Sharp full screen and a resizable window, in a real X server with a window manager, at 1920x1080 and at 1366x768:
# the game playing, Alt+Enter and F11 (real keys) take it full screen and back; full screen, every game pixel is a k x k
# block of one colour, k the largest whole factor that fits (4 and 3), centred on black, and the picture read back has
# the CRC of a frame the game showed; back in its window the game is its 320x240 window again; a window resized by the
# window manager shows the picture by whole factors too. Started with --scale 3 or --fullscreen, it opens so.
#
# Arguments: the game binary and the build directory (the working directory).
set -uo pipefail

game=$(realpath "$1")
build=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
cd "$build" || exit 1
XS_NAME=fullscreen
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-fullscreen.XXXXXX")
# shellcheck source=tests/e2e/x_session.bash
source "$here/x_session.bash"
trap 'xs_cleanup; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

xs_need_tools
command -v python3 >/dev/null || xs_die "python3 is missing"
failures=0
fail() {
  echo "fullscreen: FAIL: $*" >&2
  failures=$((failures + 1))
}

# The frames the game has written to its CRC file so far.
frames_on_disk() { wc -l <"$work/frames.crc" 2>/dev/null || echo 0; }

# Looks at what X shows (the root window full screen, else the game's window)
# until the picture in it is sharp at the factor expected, with k x k blocks and
# black around (sharp_picture.py), and the picture read back is a frame the
# game showed: its CRC is in the game's file once the frames after it are
# (the file is written 64 frames at a time). The game plays on, hundreds of
# frames a second unpaced: a look taken while it draws its next mode (a
# full screen still black), or while X takes one frame's picture over the
# last, is taken again.
expect_sharp() { # what WIDTH HEIGHT FACTOR [window]
  local what=$1 width=$2 height=$3 factor=$4 source=root found="" tries before k left top crc
  [ "${5:-}" = window ] && source=$XS_WINDOW
  local problem="no look taken"
  for tries in $(seq 1 25); do
    before=$(frames_on_disk)
    if [ "$source" = root ]; then
      import -window root -depth 8 "rgb:$work/look.rgb" 2>/dev/null
    else
      import -window "$source" -depth 8 "rgb:$work/look.rgb" 2>/dev/null
    fi
    if ! found=$(python3 "$here/sharp_picture.py" "$work/look.rgb" "$width" "$height" 2>"$work/look.err"); then
      problem="the picture is not sharp in ${width}x${height}: $(cat "$work/look.err")"
      sleep 0.2
      continue
    fi
    read -r k left top crc <<<"$found"
    if [ "$k" != "$factor" ]; then
      problem="shown by $k, not by $factor"
      sleep 0.2
      continue
    fi
    local deadline=$((SECONDS + 30))
    while (($(frames_on_disk) < before + 130)) && ((SECONDS < deadline)); do sleep 0.1; done
    if grep -qx "$crc" "$work/frames.crc"; then
      xs_say "$what: every game pixel a ${k}x${k} block at ($left,$top), black around, a frame the game showed (CRC $crc; look $tries)"
      return 0
    fi
    problem="the picture read back (CRC $crc) is no frame the game showed"
    xs_say "$what: look $tries: $problem; looking again"
  done
  fail "$what: $problem"
  return 1
}

# One screen: the game started windowed (or with the options given), played,
# taken full screen and back by both keys, resized, asked to quit; then started
# full screen.
one_screen() { # WIDTH HEIGHT FACTOR
  local width=$1 height=$2 factor=$3
  XS_SCREEN="${width}x${height}x24" xs_start_x || xs_die "Xvfb did not start at ${width}x${height}: $(cat "$work/xvfb.log")"
  xs_start_wm || xs_die "the window manager did not start: $(cat "$work/wm.log")"
  xs_say "X server ${width}x${height} on $DISPLAY, with openbox"
  # Settings the run leaves behind (full screen, the window's scale) stay out of the next one.
  export XS_CONFIG_HOME="$work/config-$width"
  xs_start_game "$work/menu.log" --frame-crcs "$work/frames.crc" || xs_die "no game window appeared"
  xs_start_play || xs_die "play never began"
  xs_say "playing in a $(xs_window_size) window"

  local key
  for key in alt+Return F11; do
    # As a player's keyboard gives them: to the window with the focus.
    xdotool key "$key"
    if xs_wait_size "${width}x${height}"; then
      expect_sharp "full screen by $key" "$width" "$height" "$factor"
    else
      fail "$key did not take the game full screen (its window is $(xs_window_size))"
    fi
    xdotool key "$key"
    if xs_wait_size 320x240; then
      expect_sharp "windowed again by $key" 320 240 1 window
    else
      fail "$key again did not give the window back (it is $(xs_window_size))"
    fi
  done

  # The window manager resizes the window: the game's mode follows, the
  # picture by the largest whole factor in it, centred.
  local size w h
  for size in 1000x700:2 700x500:2 330x250:1; do
    w=${size%%x*}
    h=${size#*x}
    h=${h%%:*}
    xdotool windowsize "$XS_WINDOW" "$w" "$h"
    if xs_wait_size "${w}x${h}"; then
      expect_sharp "a window resized to ${w}x${h}" "$w" "$h" "${size#*:}" window
    else
      fail "the window did not become ${w}x${h} (it is $(xs_window_size))"
    fi
  done

  # Asked to quit as a desktop asks: the game ends as it does for a closed window.
  kill -TERM "$XS_GAME_PID"
  xs_wait_exit 30 || xs_die "the game did not leave after SIGTERM"
  [ "$XS_STATUS" = 0 ] || fail "the game left with status $XS_STATUS"
  xs_stderr_clean || fail "the game wrote to standard error: $(cat "$work/game.err")"

  # Started in a window three times the screen, as scripts/play.sh starts it.
  xs_start_game "$work/menu.log" --scale 3 --frame-crcs "$work/frames.crc" || xs_die "no 3x window appeared"
  XS_SCALE=3 xs_start_play || xs_die "play never began in the 3x window"
  [ "$(xs_window_size)" = 960x720 ] || fail "--scale 3 gave a $(xs_window_size) window"
  expect_sharp "started with --scale 3" 960 720 3 window
  kill -TERM "$XS_GAME_PID"
  xs_wait_exit 30 || xs_die "the game did not leave after SIGTERM"
  xs_stderr_clean || fail "the game wrote to standard error: $(cat "$work/game.err")"

  # Started full screen (the launchers' --fullscreen, or the setting kept).
  xs_start_game "$work/menu.log" --fullscreen --frame-crcs "$work/frames.crc" || xs_die "no full screen window appeared"
  XS_SCALE=$factor XS_LEFT=$(((width - 320 * factor) / 2)) XS_TOP=$(((height - 240 * factor) / 2)) xs_start_play ||
    xs_die "play never began full screen"
  expect_sharp "started with --fullscreen" "$width" "$height" "$factor"
  kill -TERM "$XS_GAME_PID"
  xs_wait_exit 30 || xs_die "the game did not leave after SIGTERM"
  xs_stderr_clean || fail "the game wrote to standard error: $(cat "$work/game.err")"

  xs_cleanup
  XS_WM_PID=""
  XS_XVFB_PID=""
}

one_screen 1920 1080 4
one_screen 1366 768 3

if ((failures > 0)); then
  echo "fullscreen: $failures failure(s)" >&2
  exit 1
fi
xs_say "PASS"
