#!/usr/bin/env bash
# The real game in a real X server ends cleanly however it is asked to: SIGTERM,
# SIGINT, SIGHUP (its terminal closed) and a window close, at the title, during
# play and on the game-over screen, each leave through the exit handler (the
# menu program starts) with status 0 and nothing on standard error; the
# journal it was recording replays to the lines it wrote live.
#
# Arguments: the game binary and the build directory (the working directory).
set -uo pipefail

game=$(realpath "$1")
build=$(realpath "$2")
cd "$build"
XS_NAME=quit
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-quit.XXXXXX")
# shellcheck source=tests/e2e/x_session.bash
source "$(dirname "$0")/x_session.bash"
trap 'xs_cleanup; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

xs_need_tools
[ -x "$build/x11-close" ] || { echo "quit: FAIL: no $build/x11-close" >&2; exit 1; }
xs_start_x || { echo "quit: FAIL: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
xs_say "X server on $DISPLAY"

failures=0
tried=0
fail() {
  echo "quit: FAIL: $*" >&2
  [ -s "$work/game.err" ] && { echo "--- game stderr:" >&2; tail -n 20 "$work/game.err" >&2; }
  failures=$((failures + 1))
}

for stage in title play game-over; do
  for ending in SIGTERM SIGINT SIGHUP close; do
    tried=$((tried + 1))
    case $stage in
      title) label="$ending at the title" ;;
      play) label="$ending during play" ;;
      game-over) label="$ending on the game-over screen" ;;
    esac
    menu_log="$work/menu-$stage-$ending.log"
    journal="$work/$stage-$ending.wpj"
    lines="$work/$stage-$ending.lines"
    if ! xs_start_game "$menu_log" --record "$journal" --lines "$lines"; then
      fail "$label: no game window appeared"
      xs_stop_game
      continue
    fi
    case $stage in
      title) sleep 1.5 ;; # loading is done or nearly; a quit queued during it acts at the title
      play) xs_start_play || { fail "$label: play never began"; xs_stop_game; continue; } ;;
      game-over)
        { xs_start_play && xs_leave_post; } || { fail "$label: no game-over screen"; xs_stop_game; continue; }
        ;;
    esac
    case $ending in
      SIGTERM) kill -TERM "$XS_GAME_PID" ;;
      SIGINT) kill -INT "$XS_GAME_PID" ;;
      SIGHUP) kill -HUP "$XS_GAME_PID" ;;
      close) ASAN_OPTIONS=detect_leaks=0 "$build/x11-close" "$XS_WINDOW" || fail "$label: the close request was not sent" ;;
    esac
    if ! xs_wait_exit 30; then
      fail "$label: still running 30 s later"
      xs_stop_game
      continue
    fi
    [ "$XS_STATUS" = 0 ] || fail "$label: status $XS_STATUS"
    grep -q '^argv0=.*gp2xmenu$' "$menu_log" 2>/dev/null || fail "$label: the exit handler did not start the menu program"
    xs_stderr_clean || fail "$label: standard error holds more than the no-sound line"
    # The quit is in the journal like any input: the replay ends where the game did.
    # In this session SDL reaches D-Bus, whose library keeps an allocation for
    # the life of the process, as the X libraries do for the game.
    if ! ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./watchpost-replay "$journal" --lines "$work/replayed.lines" \
      >/dev/null 2>"$work/replay.err"; then
      fail "$label: the journal does not replay: $(head -c 300 "$work/replay.err")"
    elif ! cmp -s "$lines" "$work/replayed.lines"; then
      fail "$label: the journal replays to other lines than the game wrote live"
    fi
    xs_say "$label: status ${XS_STATUS}, through the exit handler"
  done
done

xs_say "$tried endings tried, $((tried - failures)) clean"
mkdir -p "$build/figures"
echo "quit: $tried endings (SIGTERM, SIGINT, SIGHUP, window close at the title, in play, on the game-over screen), $((tried - failures)) left with status 0 through the exit handler, their journals replaying to the lines written live" >"$build/figures/quit.txt"
[ "$failures" = 0 ]
