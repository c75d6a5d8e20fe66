#!/usr/bin/env bash
# Ten thousand input events queued while the real game draws one frame: the
# game is stopped, 5000 repeats of a held arrow key and 5000 mouse motions are
# queued in the X server, and the game is let go. It must take them in its
# stride and answer the next ordinary input, then end cleanly.
#
# Arguments: the game binary and the build directory (the working directory).
set -uo pipefail

game=$(realpath "$1")
build=$(realpath "$2")
cd "$build"
XS_NAME=flood
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-flood.XXXXXX")
# shellcheck source=tests/e2e/x_session.bash
source "$(dirname "$0")/x_session.bash"
trap 'xs_cleanup; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

die() { xs_die "$@"; }

xs_need_tools
xs_start_x || die "Xvfb did not start: $(cat "$work/xvfb.log")"
menu_log="$work/menu.log"
xs_start_game "$menu_log" || die "no game window appeared"
xs_start_play || die "play never began"
xs_say "playing"

# The flood, built as one xdotool command line: the X server queues it all
# for the stopped game, which meets it in a single drain of its event queue.
repeats=5000
motions=5000
flood=()
for ((i = 0; i < repeats; i++)); do flood+=(keydown --delay 0 Left); done
for ((i = 0; i < motions; i++)); do flood+=(mousemove --window "$XS_WINDOW" $((i % 300 + 10)) $((i % 200 + 20))); done
kill -STOP "$XS_GAME_PID"
xdotool "${flood[@]}" || die "xdotool could not queue the flood"
xs_say "queued $repeats key repeats and $motions mouse motions for the stopped game"
start=$(date +%s%N)
kill -CONT "$XS_GAME_PID"

# Then ordinary input: the held key is let go and x is released, which
# leaves the post. The verdict must follow.
xdotool keyup Left
xs_leave_post 60 || die "no game-over screen after the flood"
answered=$((($(date +%s%N) - start) / 1000000))
xs_say "the game answered x ${answered} ms after it was let go"

kill -TERM "$XS_GAME_PID"
xs_wait_exit 30 || die "still running 30 s after SIGTERM"
[ "$XS_STATUS" = 0 ] || die "status $XS_STATUS"
grep -q '^argv0=.*gp2xmenu$' "$menu_log" 2>/dev/null || die "the exit handler did not start the menu program"
xs_stderr_clean || die "standard error holds more than the no-sound line"
mkdir -p "$build/figures"
echo "flood: $((repeats + motions)) events queued in one frame ($repeats key repeats, $motions mouse motions); the game answered the next input ${answered} ms later and ended with status 0" >"$build/figures/flood.txt"
xs_say "clean"
