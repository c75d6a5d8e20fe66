#!/usr/bin/env bash
# A pad SDL's game controller database knows plays with no mapping file. The
# real game, in a real X server, gets a virtual SDL2 game controller (an Xbox
# 360 pad's ids; tests/pads/virtual_pad.cpp, preloaded) before sdl12-compat
# starts, and with --pad and nothing in the player's config folder: a south
# press starts the game at the title, west zooms in (the picture changes),
# east shoots (a marker in the per-second lines), start leaves the post and
# quits; the journal replays to the same lines. --pad-buttons names the pad
# as a game controller, and a pad SDL does not know as a plain joystick.
#
# Arguments: the game binary and the build directory (the working directory).
set -uo pipefail

game=$(realpath "$1")
build=$(realpath "$2")
cd "$build"
XS_NAME=pads
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-pads.XXXXXX")
# shellcheck source=tests/e2e/x_session.bash
source "$(dirname "$0")/x_session.bash"
trap 'exec 7>&- 2>/dev/null; xs_cleanup; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

xs_need_tools
pad_library="$build/watchpost-virtual-pad.so"
[ -f "$pad_library" ] || xs_die "no $pad_library (libsdl2-dev is missing?)"

failures=0
fail() {
  echo "pads: FAIL: $*" >&2
  failures=$((failures + 1))
}

# The game with the virtual pad preloaded: the sanitizers' runtime first, as
# ASan wants, then the pad. A wrapper, so nothing else of the test runs with it.
preload=$(ldd "$game" | awk '/libasan/ { print $3 }')
preload="${preload:+$preload }$pad_library"
cat >"$work/padded-game" <<WRAPPER
#!/bin/sh
LD_PRELOAD="$preload" exec "$game" "\$@"
WRAPPER
chmod +x "$work/padded-game"
mkfifo "$work/pad"
export WATCHPOST_TEST_PAD="$work/pad"
unset WATCHPOST_PAD_MAP

# ---- --pad-buttons: the pad as the game reads it.
pad_buttons() { # OUTPUT [KIND]
  (
    [ -n "${2:-}" ] && export WATCHPOST_TEST_PAD_KIND=$2
    export XDG_CONFIG_HOME="$work/config" HOME="$work/home" ASAN_OPTIONS=detect_leaks=0
    exec "$work/padded-game" --pad-buttons
  ) >"$1" 2>"$1.err" &
  local pid=$!
  # Pressed once it listens: east, then let go.
  exec 7>"$work/pad"
  echo "button 1 1" >&7
  local _
  for _ in $(seq 1 100); do
    grep -q '^button 1 .*down' "$1" && break
    sleep 0.1
  done
  echo "button 1 0" >&7
  exec 7>&-
  sleep 0.3
  kill -INT "$pid" 2>/dev/null
  wait "$pid"
}
pad_buttons "$work/buttons.out"
if grep -qx 'pad: Watchpost Test Pad' "$work/buttons.out" &&
  grep -q '^read as: a game controller' "$work/buttons.out" &&
  grep -q '^mapping: built-in' "$work/buttons.out" &&
  grep -q '^button 1 (east) down: shoot' "$work/buttons.out"; then
  xs_say "--pad-buttons: $(head -n 2 "$work/buttons.out" | tr '\n' ' ')"
else
  fail "--pad-buttons did not name the virtual game controller and its east button: $(cat "$work/buttons.out" "$work/buttons.out.err")"
fi
pad_buttons "$work/stick.out" joystick
if grep -qx 'pad: Watchpost Test Stick' "$work/stick.out" && grep -q '^read as: a plain joystick' "$work/stick.out" &&
  grep -q '^button 1 down: shoot' "$work/stick.out"; then
  xs_say "--pad-buttons, a pad SDL does not know: $(sed -n 2p "$work/stick.out")"
else
  fail "--pad-buttons did not read the unknown pad as a plain joystick: $(cat "$work/stick.out" "$work/stick.out.err")"
fi

# ---- Play with the pad alone.
xs_start_x || xs_die "Xvfb did not start: $(cat "$work/xvfb.log")"
xs_start_wm || xs_die "the window manager did not start: $(cat "$work/wm.log")"
xs_say "X server on $DISPLAY"
game="$work/padded-game" xs_start_game "$work/menu.log" --pad --record "$work/pad.wpj" --lines "$work/pad.lines" ||
  xs_die "no game window appeared"
exec 7>"$work/pad"
press() { # BUTTON
  echo "button $1 1" >&7
  sleep 0.15
  echo "button $1 0" >&7
  sleep 0.15
}
started=0
for _ in $(seq 1 100); do
  press 0
  if xs_playing; then
    started=1
    break
  fi
  sleep 0.2
done
((started)) || xs_die "the pad's south button did not start the game at the title"
xs_say "the south button started the game"

# West zooms in: the HUD's zoom line ("Zoom 100x", yellow text (255,254,0 as X shows it) from the
# screen's left edge at row 35; only its yellow pixels, the city under it
# moves), steady before, changes.
zoom_line() {
  import -window "$XS_WINDOW" png:- 2>/dev/null |
    convert png:- -crop 64x8+0+35 +repage -fill black -fuzz 2% +opaque '#ffff00' rgb:- 2>/dev/null | md5sum
}
before=$(zoom_line)
sleep 0.5
[ "$(zoom_line)" = "$before" ] || fail "the HUD's zoom line changes without a press: the check cannot see the zoom"
press 2
zoomed=0
for _ in $(seq 1 20); do
  if [ "$(zoom_line)" != "$before" ]; then
    zoomed=1
    break
  fi
  sleep 0.2
done
((zoomed)) && xs_say "the west button zoomed in" || fail "the HUD's zoom did not change after the west button"

# A line a game second: the shot's marker shows in one of the next.
press 1
for _ in $(seq 1 50); do
  grep -qE 'markers [1-9]' "$work/pad.lines" && break
  sleep 0.2
done
if grep -qE 'markers [1-9]' "$work/pad.lines"; then
  xs_say "the east button shot: $(grep -m 1 -E 'markers [1-9]' "$work/pad.lines")"
else
  fail "no shot in the lines after the east button: $(tail -n 3 "$work/pad.lines")"
fi

# Start leaves the post, and on the game-over screen quits.
press 6
left=0
for _ in $(seq 1 50); do
  if xs_game_over; then
    left=1
    break
  fi
  sleep 0.2
done
((left)) || fail "the start button did not leave the post"
sleep 0.6
press 6
exec 7>&-
xs_wait_exit 30 || xs_die "the game did not quit after start on the game-over screen"
[ "$XS_STATUS" = 0 ] || fail "the game left with status $XS_STATUS"
xs_stderr_clean || fail "the game wrote to standard error: $(cat "$work/game.err")"

# The journal holds the handheld's codes: it replays without the pad.
if ASAN_OPTIONS=detect_leaks=0 "$build/watchpost-replay" "$work/pad.wpj" --lines "$work/replay.lines" \
    >"$work/replay.out" 2>"$work/replay.err"; then
  cmp -s "$work/pad.lines" "$work/replay.lines" || fail "the replay's lines differ from the pad's game"
  xs_say "the pad's game replayed to the same $(wc -l <"$work/pad.lines") lines"
else
  fail "the pad's journal did not replay: $(cat "$work/replay.err")"
fi

if ((failures)); then
  echo "pads: $failures check(s) failed" >&2
  exit 1
fi
xs_say "all checks passed"
