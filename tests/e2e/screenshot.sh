#!/usr/bin/env bash
# F12 in a real X server under a window manager: a PNG appears in the player's
# pictures folder (~/Pictures, then where user-dirs.dirs points), 320x240,
# whose pixels narrowed back to RGB565 have the CRC of one of the frames the
# game showed (--frame-crcs); standard output names the file; a pictures
# folder that cannot be written costs one line on standard error and the
# game plays on. Each game then ends normally, through the exit handler.
#
# Arguments: the game binary and the build directory (the working directory).
set -uo pipefail

game=$(realpath "$1")
build=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
cd "$build"
XS_NAME=screenshot
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-screenshot.XXXXXX")
# shellcheck source=tests/e2e/x_session.bash
source "$here/x_session.bash"
trap 'xs_cleanup; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

xs_need_tools
command -v python3 >/dev/null || xs_die "python3 is missing (scripts/install-deps.sh installs it)"
command -v identify >/dev/null || xs_die "identify is missing (scripts/install-deps.sh installs imagemagick)"
xs_start_x || xs_die "Xvfb did not start: $(cat "$work/xvfb.log")"
xs_start_wm || xs_die "the window manager did not start: $(cat "$work/wm.log")"
xs_say "X server on $DISPLAY, openbox running"

failures=0
fail() {
  echo "screenshot: FAIL: $*" >&2
  [ -s "$work/game.err" ] && { echo "--- game stderr:" >&2; tail -n 20 "$work/game.err" >&2; }
  failures=$((failures + 1))
}

# The PNG files in $1 and below, one a line.
shots_in() { find "$1" -name '*.png' 2>/dev/null | sort; }

# Ends the game by SIGTERM, as a desktop's logout does: status 0 through the
# exit handler, and the CRC file whole.
end_game() { # LABEL
  kill -TERM "$XS_GAME_PID"
  if ! xs_wait_exit 30; then
    fail "$1: still running 30 s after SIGTERM"
    xs_stop_game
    return 1
  fi
  [ "$XS_STATUS" = 0 ] || { fail "$1: status $XS_STATUS"; return 1; }
  grep -q '^argv0=.*gp2xmenu$' "$work/menu-$1.log" 2>/dev/null || { fail "$1: the exit handler did not start the menu program"; return 1; }
}

# One case: the player's folders, where the shot must land (empty: nowhere).
shoot_case() { # LABEL HOME CONFIG_HOME EXPECTED_FOLDER
  local label=$1 expected=$4
  XS_HOME=$2 XS_CONFIG_HOME=$3 xs_start_game "$work/menu-$label.log" --frame-crcs "$work/$label.crc" ||
    { fail "$label: no game window appeared"; xs_stop_game; return; }
  xs_start_play || { fail "$label: play never began"; xs_stop_game; return; }
  xdotool key --delay 60 F12
  local shot=""
  if [ -n "$expected" ]; then
    for _ in $(seq 1 100); do
      shot=$(shots_in "$expected" | head -n 1)
      [ -n "$shot" ] && break
      sleep 0.1
    done
    [ -n "$shot" ] || { fail "$label: no PNG in $expected"; xs_stop_game; return; }
  else
    for _ in $(seq 1 100); do
      [ -s "$work/game.err" ] && grep -q 'screenshot' "$work/game.err" && break
      sleep 0.1
    done
  fi
  # The shot costs the game nothing: it still plays, its crosshair drawn.
  sleep 0.5
  xs_playing || fail "$label: the game stopped playing after F12"
  # A second F12 in the same second: another file, the first one kept.
  if [ -n "$expected" ]; then
    local first_bytes
    first_bytes=$(md5sum <"$shot")
    xdotool key --delay 20 F12
    for _ in $(seq 1 100); do
      [ "$(shots_in "$expected" | wc -l)" -ge 2 ] && break
      sleep 0.1
    done
    [ "$(shots_in "$expected" | wc -l)" = 2 ] || fail "$label: two F12s gave $(shots_in "$expected" | wc -l) files"
    [ "$(md5sum <"$shot")" = "$first_bytes" ] || fail "$label: the first shot was written over"
  fi
  end_game "$label" || return
  local others
  others=$(shots_in "$work/$label-home"; shots_in "$work/$label-pictures")
  if [ -z "$expected" ]; then
    [ -z "$others" ] || fail "$label: a file was left: $others"
    [ "$(wc -l <"$work/game.err")" -le 2 ] || fail "$label: more than one line besides the no-sound line"
    grep -Eq '^watchpost: cannot save a screenshot in .*: .*; the game plays on$' "$work/game.err" ||
      fail "$label: no line saying the shot could not be saved"
    grep -v 'cannot save a screenshot' "$work/game.err" >"$work/rest.err"
    xs_stderr_clean "$work/rest.err" || fail "$label: standard error holds more than the one line"
    grep -q 'screenshot saved' "$work/game.out" && fail "$label: standard output says a shot was saved"
    xs_say "$label: one line, the game played on"
    return
  fi
  xs_stderr_clean || fail "$label: standard error holds more than the no-sound line"
  grep -qxF "watchpost: screenshot saved as $shot" "$work/game.out" || fail "$label: standard output does not name $shot"
  [[ $(basename "$shot") =~ ^watchpost-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "$label: the file is named $(basename "$shot")"
  [ "$(identify -format '%w %h %[channels]' "$shot" 2>&1)" = "320 240 srgb" ] ||
    fail "$label: identify reads $(identify -format '%w %h %[channels]' "$shot" 2>&1)"
  local frame
  if frame=$(python3 "$here/png_frame.py" "$shot" "$work/$label.crc" 2>"$work/check.err"); then
    xs_say "$label: $(basename "$shot"), frame $frame of $(wc -l <"$work/$label.crc")"
  else
    fail "$label: $(cat "$work/check.err")"
  fi
}

# ~/Pictures, made when it is not there.
shoot_case pictures "$work/pictures-home" "$work/pictures-config" "$work/pictures-home/Pictures"

# Where the player's user-dirs.dirs points, a name with a space in it.
mkdir -p "$work/dirs-config"
printf '# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_PICTURES_DIR="$HOME/Bilder und Fotos"\n' \
  >"$work/dirs-config/user-dirs.dirs"
shoot_case dirs "$work/dirs-home" "$work/dirs-config" "$work/dirs-home/Bilder und Fotos"
[ -z "$(shots_in "$work/dirs-home/Pictures")" ] || fail "dirs: a shot went to ~/Pictures as well"

# A pictures folder that cannot be made: ~/Pictures is a plain file.
mkdir -p "$work/blocked-home"
: >"$work/blocked-home/Pictures"
shoot_case blocked "$work/blocked-home" "$work/blocked-config" ""

mkdir -p "$build/figures"
echo "screenshot: F12 in ~/Pictures and where user-dirs.dirs points: 320x240 PNGs whose pixels are a shown frame's CRC; a folder that cannot be written: one line, the game plays on; $failures failures" >"$build/figures/screenshot.txt"
[ "$failures" = 0 ]
