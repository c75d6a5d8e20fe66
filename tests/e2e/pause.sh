#!/usr/bin/env bash
# The pause in a real X server under a window manager. Recorded (--record,
# --lines, --frame-crcs), the game is paused by P for 5 s, then resumed by
# an ordinary key; paused by the Pause key; and, started with --focus-pause,
# paused for 5 s when another window takes the focus; without it, focus loss
# does not pause. While paused the window shows the "Paused" sign over the
# picture (a picture no frame of the game ever was) and no frame is drawn
# (the CRC file does not grow). In the journal no two clock readings of the
# play are anywhere near a pause apart, and the whole session's clock is the
# paused time shorter than the wall clock's; F11 and F12 are pressed in the
# game too, F12 while paused as well (the shot is the game's frame, without
# the sign). The journal then replays headless to the same lines, and each
# game ends normally through the exit handler.
#
# Arguments: the game binary and the build directory (the working directory).
set -uo pipefail

game=$(realpath "$1")
build=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
cd "$build"
XS_NAME=pause
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-pause.XXXXXX")
# shellcheck source=tests/e2e/x_session.bash
source "$here/x_session.bash"
COVER_PID=""
trap '[ -n "$COVER_PID" ] && kill "$COVER_PID" 2>/dev/null; xs_cleanup; [ -n "${PAUSE_KEEP:-}" ] || rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

xs_need_tools
for tool in python3 xmessage; do
  command -v "$tool" >/dev/null || xs_die "$tool is missing (scripts/install-deps.sh installs it)"
done
[ -x "$build/watchpost-replay" ] || xs_die "no $build/watchpost-replay"
xs_start_x || xs_die "Xvfb did not start: $(cat "$work/xvfb.log")"
xs_start_wm || xs_die "the window manager did not start: $(cat "$work/wm.log")"
xs_say "X server on $DISPLAY, openbox running"

failures=0
fail() {
  echo "pause: FAIL: $*" >&2
  [ -s "$work/game.err" ] && { echo "--- game stderr:" >&2; tail -n 20 "$work/game.err" >&2; }
  failures=$((failures + 1))
}

# The sign's dark field in the middle of the picture, and its light border
# at the box's top left (desktop/pause_sign.cpp), as RGB565.
sign_field=$(((3 << 11) | (7 << 5) | 5))
sign_border=$(((28 << 11) | (56 << 5) | 28))
sign_shown() { xs_pixel 160 120 && [ "$XS_PIXEL" = "$sign_field" ] && xs_pixel 116 106 && [ "$XS_PIXEL" = "$sign_border" ]; }

# How far the CRC file has been written: it grows as frames are drawn.
crc_bytes() { stat -c %s "$1" 2>/dev/null || echo 0; }

# The RGB565 CRC of the window's 320x240 picture as it is shown now, taken as
# the run report takes a frame's, to compare with the frames' CRCs.
window_crc() {
  import -window "$XS_WINDOW" png:- 2>/dev/null | convert png:- -crop 320x240+0+0 +repage -depth 8 rgb:- |
    python3 -c '
import struct, sys, zlib
rgb = sys.stdin.buffer.read()
frame = b"".join(struct.pack("<H", ((rgb[i] >> 3) << 11) | ((rgb[i + 1] >> 2) << 5) | (rgb[i + 2] >> 3)) for i in range(0, len(rgb), 3))
print(f"{zlib.crc32(frame):08x}" if len(rgb) == 320 * 240 * 3 else "short")'
}

# Waits for the window to be 320x240 again (back from full screen).
wait_windowed() {
  for _ in $(seq 1 50); do
    [ "$(xdotool getwindowgeometry "$XS_WINDOW" 2>/dev/null | sed -n 's/.*Geometry: //p')" = 320x240 ] && return 0
    sleep 0.1
  done
  return 1
}

# A paused game: the sign shows within a few seconds, stays while the game
# stands still for SECONDS, and no frame is drawn meanwhile. The picture
# shown is kept in $work/LABEL.paused for the frames' check at the end.
check_paused() { # LABEL SECONDS CRC_FILE
  local label=$1 seconds=$2 crcs=$3 shown=0
  for _ in $(seq 1 30); do
    sign_shown && { shown=1; break; }
    sleep 0.1
  done
  ((shown)) || { fail "$label: no Paused sign in the window (middle pixel $XS_PIXEL)"; return 1; }
  window_crc >>"$work/$label.paused"
  local before after
  before=$(crc_bytes "$crcs")
  sleep "$seconds"
  after=$(crc_bytes "$crcs")
  [ "$before" = "$after" ] || fail "$label: frames were drawn while paused (the CRC file grew from $before to $after bytes)"
  sign_shown || fail "$label: the sign went away while paused"
  window_crc >>"$work/$label.paused"
}

# The game plays again after a press of an ordinary key, which it never sees.
resume() { # LABEL
  xdotool key --delay 60 b
  for _ in $(seq 1 30); do
    xs_playing && return 0
    sleep 0.1
  done
  fail "$1: the game did not play again after a key"
  return 1
}

# Frames are drawn: the CRC file grows while the game plays.
check_playing() { # LABEL SECONDS CRC_FILE
  local before after
  before=$(crc_bytes "$3")
  sleep "$2"
  after=$(crc_bytes "$3")
  ((after > before)) || fail "$1: no frames drawn in $2 s of play"
}

# The end of every case: the verdict, then SIGTERM (a desktop's logout): status
# 0 through the exit handler; the journal replays headless to the same
# lines; its clock holds no step near a pause and is at least PAUSED seconds
# shorter than the session was by the wall clock.
finish() { # LABEL PAUSED STARTED
  local label=$1 paused=$2 started=$3
  xs_leave_post || fail "$label: no game-over screen"
  kill -TERM "$XS_GAME_PID"
  if ! xs_wait_exit 30; then
    fail "$label: still running 30 s after SIGTERM"
    xs_stop_game
    return 1
  fi
  local ended
  ended=$(date +%s%3N)
  [ "$XS_STATUS" = 0 ] || fail "$label: status $XS_STATUS"
  grep -q '^argv0=.*gp2xmenu$' "$work/menu-$label.log" 2>/dev/null || fail "$label: the exit handler did not start the menu program"
  xs_stderr_clean || fail "$label: standard error holds more than the no-sound line"
  local step span count
  read -r step span count < <(python3 "$here/journal_clock.py" "$work/$label.wpj" 2>"$work/clock.err") ||
    { fail "$label: $(cat "$work/clock.err")"; return 1; }
  # A frame of play is a few ms apart from the next (F11's mode change and
  # F12's file take some tens); a busy machine may stall one for a moment,
  # never for the seconds a pause lasts.
  ((step < 500)) || fail "$label: two clock readings of the play are $step ms apart"
  local wall=$((ended - started))
  ((span <= wall - paused * 1000 + 500)) ||
    fail "$label: the journal's clock spans $span ms of a $wall ms session paused $paused s: the pause was not taken off"
  xs_say "$label: largest step of play $step ms; the clock spans $span ms of the $wall ms session ($count readings)"
  if ! ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./watchpost-replay "$work/$label.wpj" \
    --lines "$work/$label.replayed" >/dev/null 2>"$work/replay.err"; then
    fail "$label: the journal does not replay: $(head -c 300 "$work/replay.err")"
  elif ! cmp -s "$work/$label.lines" "$work/$label.replayed"; then
    fail "$label: the journal replays to other lines than the game wrote live"
  else
    xs_say "$label: the journal replays to the $(wc -l <"$work/$label.lines") lines written live"
  fi
  # A paused window never showed a frame of the game: the sign is the host's,
  # over a copy.
  if [ -s "$work/$label.paused" ]; then
    local crc
    while read -r crc; do
      [ "$crc" != short ] || { fail "$label: the paused window was not 320x240"; continue; }
      grep -qx "$crc" "$work/$label.crc" && fail "$label: the paused window showed a frame of the game, CRC $crc"
    done <"$work/$label.paused"
  fi
  return 0
}

start() { # LABEL [OPTIONS...]
  local label=$1
  shift
  # Each case its own folders: settings one case kept (F11 writes them) do
  # not change the next.
  XS_HOME="$work/$label-home" XS_CONFIG_HOME="$work/$label-config" xs_start_game "$work/menu-$label.log" "$@" --record "$work/$label.wpj" --lines "$work/$label.lines" \
    --frame-crcs "$work/$label.crc" || { fail "$label: no game window appeared"; xs_stop_game; return 1; }
  xs_start_play || { fail "$label: play never began"; xs_stop_game; return 1; }
}

# Another window takes the focus, away from the game's, as a chat window does.
cover() {
  xmessage -geometry +600+500 "another window" >/dev/null 2>&1 &
  COVER_PID=$!
  local other=""
  for _ in $(seq 1 50); do
    other=$(xdotool search --sync --onlyvisible --class xmessage 2>/dev/null | head -n 1)
    [ -n "$other" ] && break
    sleep 0.1
  done
  [ -n "$other" ] || { fail "the other window did not appear"; return 1; }
  xdotool windowactivate --sync "$other" 2>/dev/null
  for _ in $(seq 1 30); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$other" ] && return 0
    sleep 0.1
  done
  fail "the other window did not take the focus"
  return 1
}

uncover() {
  [ -n "$COVER_PID" ] && kill "$COVER_PID" 2>/dev/null && wait "$COVER_PID" 2>/dev/null
  COVER_PID=""
  xdotool windowactivate --sync "$XS_WINDOW" 2>/dev/null
  xdotool windowfocus "$XS_WINDOW" 2>/dev/null
}

# ---- Keys: F11 there and back, F12, P for 5 s, the Pause key for 3 s.
started=$(date +%s%3N)
if start keys; then
  xdotool key --delay 60 F11
  sleep 1
  xdotool key --delay 60 F11
  wait_windowed || fail "keys: the window did not come back from full screen"
  xdotool key --delay 60 F12
  check_playing keys 1 "$work/keys.crc"
  xdotool key --delay 60 p
  check_paused "keys P" 5 "$work/keys.crc" && mv "$work/keys P.paused" "$work/keys.paused" 2>/dev/null
  # F12 while paused: the game's frame, without the sign, and still paused.
  xdotool key --delay 60 F12
  for _ in $(seq 1 50); do
    [ "$(find "$work/keys-home/Pictures" -name '*.png' 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  sign_shown || fail "keys P: F12 ended the pause"
  resume "keys P" && check_playing "keys P" 1 "$work/keys.crc"
  xdotool key --delay 60 Pause
  check_paused "keys Pause" 3 "$work/keys.crc" && cat "$work/keys Pause.paused" >>"$work/keys.paused" 2>/dev/null
  resume "keys Pause" && check_playing "keys Pause" 1 "$work/keys.crc"
  finish keys 8 "$started"
  # Both shots, in play and while paused, are frames the game showed.
  shots=$(find "$work/keys-home/Pictures" -name '*.png' 2>/dev/null | wc -l)
  [ "$shots" = 2 ] || fail "keys: F12 in play and while paused saved $shots screenshots"
  while read -r shot; do
    python3 "$here/png_frame.py" "$shot" "$work/keys.crc" >/dev/null 2>"$work/check.err" || fail "keys: $(cat "$work/check.err")"
  done < <(find "$work/keys-home/Pictures" -name '*.png')
fi

# ---- Focus lost for 5 s with --focus-pause: paused until a key, in the game's window again.
if "$game" --help 2>/dev/null | grep -q -- --focus-pause; then
  started=$(date +%s%3N)
  if start focus --focus-pause; then
    if cover; then
      check_paused focus 5 "$work/focus.crc"
      uncover
      resume focus && check_playing focus 1 "$work/focus.crc"
    fi
    uncover
    finish focus 5 "$started"
  fi
else
  fail "focus: the game has no --focus-pause option"
fi

# ---- Focus lost without it: the game plays on behind the other window.
started=$(date +%s%3N)
if start unfocused; then
  if cover; then
    check_playing unfocused 2 "$work/unfocused.crc"
    sign_shown && fail "unfocused: the Paused sign shows though nothing asked for a pause on focus loss"
  fi
  uncover
  finish unfocused 0 "$started"
fi

mkdir -p "$build/figures"
echo "pause: P, the Pause key and focus loss (with --focus-pause) stop the game with the sign shown and no frame drawn; the journals' clock holds no step near a pause and replays to the same lines; $failures failures" >"$build/figures/pause.txt"
[ "$failures" = 0 ]
