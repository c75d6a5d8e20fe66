#!/usr/bin/env bash
# The plain CMake install, as a user does it: `cmake --install` into a prefix
# of their own, then the game started from / finds the data installed beside
# it (no setting, no variable), reaches the title, plays and leaves on x; so
# does the installed desktop entry's command, without a sound device. The
# same executable without the data beside it still refuses with one line.
#
# Arguments: the game binary (unused: the installed one is run) and the build
# directory, whose install rules are used.
set -uo pipefail

build=$(realpath "$2")
XS_NAME=installed
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-installed.XXXXXX")
# shellcheck source=tests/e2e/x_session.bash
source "$(dirname "$0")/x_session.bash"
trap 'xs_cleanup; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

if grep -q '^WATCHPOST_DATA_DIR:PATH=.' "$build/CMakeCache.txt"; then
  xs_say "skipped: this build names its data folder (WATCHPOST_DATA_DIR)"
  exit 77
fi
prefix="$work/home/.local"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || xs_die "cmake --install failed: $(tail -n 5 "$work/install.log")"
[ -f "$prefix/share/watchpost/data/logoscreen.bmp" ] || xs_die "no data installed under $prefix/share/watchpost"
game="$prefix/bin/watchpost"
unset WATCHPOST_DATA_DIR

xs_need_tools
xs_start_x || xs_die "Xvfb did not start"
cd / || exit 1
xs_start_game "$work/menu.log" --lines "$work/lines.txt" || xs_die "no game window appeared"
sleep 2 # the title ignores releases in its first half second
xs_start_play || xs_die "the installed game started from / never played"
for _ in $(seq 1 100); do
  [ "$(grep -c '^game 1 time' "$work/lines.txt" 2>/dev/null)" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -c '^game 1 time' "$work/lines.txt" 2>/dev/null)" -ge 2 ] || xs_die "no game seconds went by"
xs_say "the game installed under a prefix plays from /: $(tail -n 1 "$work/lines.txt")"
xs_leave_post || xs_die "no verdict after x"
sleep 1.5
xdotool key --delay 60 x
xs_wait_exit 30 || xs_die "the game did not leave after x on the verdict"
[ "$XS_STATUS" = 0 ] || xs_die "the game ended with status $XS_STATUS"
xs_stderr_clean || xs_die "standard error holds more than the no-sound line"

# The desktop entry's command, as the Games menu runs it: its Exec= line with
# the installed program, no SDL variable of ours (SDL_AUDIODRIVER unset: on a
# machine without a sound device the game plays silently and says so once),
# the window 3x the screen. It reaches the title, a key starts play, the
# window shows it, and x twice quits with status 0.
entry="$prefix/share/applications/watchpost.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
read -r -a command <<<"$exec_line"
[ "${command[0]##*/}" = watchpost ] || xs_die "the desktop entry runs ${command[0]}, not the game"
command[0]=$game
xs_say "the desktop entry's command: ${command[*]}"
XS_SCALE=3
xs_start_game "$work/menu.log" "${command[@]:1}" || xs_die "the desktop entry's command opened no window"
geometry=$(xdotool getwindowgeometry "$XS_WINDOW" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 960x720 ] || xs_die "the desktop entry's window is $geometry, not 960x720"
sleep 2
xs_start_play || xs_die "the desktop entry's game never played"
import -window "$XS_WINDOW" "$work/entry-play.png" 2>/dev/null
xs_say "the desktop entry's game plays (the crosshair across its 960x720 window)"
xs_leave_post || xs_die "the desktop entry's game: no verdict after x"
sleep 1.5
xdotool key --delay 60 x
xs_wait_exit 30 || xs_die "the desktop entry's game did not leave after x on the verdict"
[ "$XS_STATUS" = 0 ] || xs_die "the desktop entry's game ended with status $XS_STATUS"
xs_stderr_clean || xs_die "the desktop entry's game: standard error holds more than the no-sound line"
xs_say "the desktop entry's game quit with status 0; standard error: $(cat "$work/game.err")"
XS_SCALE=1

# Without the data beside it, the same executable still says which file is missing.
mkdir -p "$work/alone"
cp "$game" "$work/alone/watchpost"
env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=dummy "$work/alone/watchpost" >/dev/null 2>"$work/alone.err"
status=$?
[ "$status" = 1 ] && grep -q 'data/logoscreen.bmp' "$work/alone.err" ||
  xs_die "without its data: status $status, $(cat "$work/alone.err")"
xs_say "without data beside it: status 1, $(head -n 1 "$work/alone.err")"
