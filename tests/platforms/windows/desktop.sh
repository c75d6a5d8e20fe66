#!/usr/bin/env bash
# The Windows game on a desktop as a player's, under wine in an X server of the given size with
# a window manager (openbox): the default window is 960x720; Alt+Enter and F11 take it full
# screen, where every game pixel is a k x k block of one colour, k the largest whole factor that
# fits, centred on black (tests/e2e/sharp_picture.py, the desktop's own checker), and the
# picture is a frame the game showed; the same keys give the 960x720 window back. P pauses it
# for 5 s (no frame drawn meanwhile) and an ordinary key resumes it: the journal's clock holds no step near the pause and
# is the pause shorter than the wall clock's (tests/e2e/journal_clock.py). x, x quits with
# status 0, and the journal replays natively to the lines the game wrote.
#
#   desktop.sh WINE GAME.exe NATIVE_RUNNER DATA WORK WIDTH HEIGHT FACTOR
#
# GAME.exe is the installed game, data\ beside it. The X server, the window manager and a wine
# prefix made on that server (wine's desktop process serves every window) are the test's own.
set -uo pipefail
wine=$1
exe=$(realpath "$2")
native_runner=$(realpath "$3")
native=$(realpath "$4")
work=$5 width=$6 height=$7 factor=$8
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" || exit 1
work=$(realpath "$work")
XS_NAME=windows-desktop-${width}x$height
# shellcheck source=tests/e2e/x_session.bash
source "$here/../../e2e/x_session.bash"
prefix=$work/prefix
export WINEPREFIX=$prefix
trap 'xs_cleanup; bash "$here/wine_prefix.sh" remove "$wine" "$prefix"' EXIT
trap 'exit 130' INT TERM
xs_need_tools
command -v python3 >/dev/null || xs_die "python3 is missing"

XS_SCREEN="${width}x${height}x24" xs_start_x || xs_die "Xvfb did not start at ${width}x$height: $(cat "$work/xvfb.log")"
xs_start_wm || xs_die "the window manager did not start: $(cat "$work/wm.log")"
mkdir -p "$work/x" && echo "$DISPLAY" >"$work/x/display"
bash "$here/wine_prefix.sh" make "$wine" "$prefix" "$work/x" >"$work/prefix.log" 2>&1 ||
  xs_die "the wine prefix was not made: $(cat "$work/prefix.log")"
xs_say "X server ${width}x$height on $DISPLAY with openbox; $(cat "$work/prefix.log")"

# What X shows (the root window full screen, else the game's window) until the picture is sharp
# by FACTOR and a frame the game showed (its CRC in the frames file, written 64 frames at a
# time, once more frames than that have come).
expect_sharp() { # WHAT WIDTH HEIGHT FACTOR root|window
  local what=$1 w=$2 h=$3 want=$4 source=root problem="no look taken" k left top crc before
  [ "$5" = window ] && source=$XS_WINDOW
  for look in $(seq 1 25); do
    before=$(wc -l <"$work/frames.crc" 2>/dev/null || echo 0)
    import -window "$source" -depth 8 "rgb:$work/look.rgb" 2>/dev/null
    if ! read -r k left top crc < <(python3 "$here/../../e2e/sharp_picture.py" "$work/look.rgb" "$w" "$h" 2>"$work/look.err"); then
      problem="not sharp in ${w}x$h: $(cat "$work/look.err")"
    elif [ "$k" != "$want" ]; then
      problem="shown by $k, not by $want"
    else
      local deadline=$((SECONDS + 30))
      while (($(wc -l <"$work/frames.crc") < before + 130)) && ((SECONDS < deadline)); do sleep 0.1; done
      if grep -qx "$crc" "$work/frames.crc"; then
        xs_say "$what: every game pixel a ${k}x$k block at ($left,$top), black around, a frame the game showed (CRC $crc; look $look)"
        return 0
      fi
      problem="the picture read back (CRC $crc) is no frame the game showed"
    fi
    sleep 0.2
  done
  xs_die "$what: $problem"
}

(
  cd "$work" || exit 1
  # As a player's Windows: no SDL driver named (the test preset's dummy video would give no window).
  unset SDL_VIDEODRIVER SDL_AUDIODRIVER
  exec "$wine" "$exe" --record "Z:$work/game.wpj" --lines "Z:$work/game.lines" --frame-crcs "Z:$work/frames.crc"
) >"$work/game.out" 2>"$work/game.err" &
XS_GAME_PID=$!
started=$(date +%s%3N)
xs_wait_for_window 90 || xs_die "no Watchpost window appeared"
xdotool windowfocus "$XS_WINDOW" 2>/dev/null
[ "$(xs_window_size)" = 960x720 ] || xs_die "the default window is $(xs_window_size), not 960x720"
xs_say "the default window is 960x720"
export XS_SCALE=3
xs_start_play 90 || xs_die "a key did not start play"

for key in alt+Return F11; do
  xdotool key "$key"
  xs_wait_size "${width}x$height" 20 || xs_die "$key did not take the game full screen (its window is $(xs_window_size))"
  expect_sharp "full screen by $key" "$width" "$height" "$factor" root
  xdotool key "$key"
  xs_wait_size 960x720 20 || xs_die "$key again did not give the 960x720 window back (it is $(xs_window_size))"
  expect_sharp "windowed again by $key" 960 720 3 window
done

# P for 5 s, then an ordinary key; the game plays on. No frame is drawn while it stands still
# (the frames file, written 64 frames at a time, does not grow once the pause has begun).
xdotool key --delay 60 p
sleep 1
paused_at=$(stat -c %s "$work/frames.crc")
sleep 4
[ "$(stat -c %s "$work/frames.crc")" = "$paused_at" ] || xs_die "frames were drawn while paused"
xdotool key --delay 60 b
deadline=$((SECONDS + 20))
until xs_playing; do
  ((SECONDS < deadline)) || xs_die "the game did not play again after the pause"
  sleep 0.2
done
sleep 1
xs_leave_post 30 || xs_die "x did not leave the post"
xdotool key --delay 60 x
xs_wait_exit 30 || xs_die "x on the verdict did not quit"
ended=$(date +%s%3N)
[ "$XS_STATUS" = 0 ] || xs_die "the game quit with status $XS_STATUS"

read -r step span count < <(python3 "$here/../../e2e/journal_clock.py" "$work/game.wpj" 2>"$work/clock.err") ||
  xs_die "$(cat "$work/clock.err")"
# A frame of play is a few ms from the next (a mode change some tens, a busy machine a moment
# more), never the seconds of a pause.
((step < 500)) || xs_die "two clock readings of the play are $step ms apart: the pause reached the game's clock"
wall=$((ended - started))
((span <= wall - 5000 + 500)) || xs_die "the journal's clock spans $span ms of a $wall ms session paused 5 s"
xs_say "the pause: the largest step of play $step ms; the clock spans $span ms of the $wall ms session ($count readings)"
"$native_runner" "$work/game.wpj" --data "$native" --lines "$work/native.lines" >/dev/null ||
  xs_die "the journal recorded under wine does not replay natively"
{ cmp -s "$work/game.lines" "$work/native.lines" && [ -s "$work/game.lines" ]; } ||
  xs_die "the journal recorded under wine replays natively to other lines"
xs_say "PASS: the journal replays natively to its $(wc -l <"$work/game.lines") lines"
