#!/usr/bin/env bash
# Every file a program writes, written where writing fails: a full disk (a
# nearly full tmpfs, when this runs as root), /dev/full and a folder that does
# not exist. Each case gives one line naming the file; the tools stop with
# status 1 and say the output is incomplete; the live game keeps playing
# (its frames still advance), says once what stopped, and at exit how far
# the file goes; a journal cut by a full disk replays up to its last whole
# record and then says where it ends.
#
# Arguments: the game binary and the build directory (the working directory).
set -uo pipefail

game=$(realpath "$1")
build=$(realpath "$2")
cd "$build" || exit 1
XS_NAME=write-failures
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-writes.XXXXXX")
full=""
# shellcheck source=tests/e2e/x_session.bash
source "$(dirname "$0")/x_session.bash"
cleanup() {
  xs_cleanup
  [ -n "$full" ] && umount "$full" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

failures=0
rows=()
fail() {
  echo "write-failures: FAIL: $*" >&2
  failures=$((failures + 1))
}
row() { rows+=("$(printf '%-24s %-14s %-10s %s' "$1" "$2" "$3" "$4")"); }

# A full disk: a tmpfs filled but for one page, so a file gets a little in
# before the disk refuses the rest.
places=(devfull missing)
if [ "$(id -u)" = 0 ] && mkdir -p "$work/full" && mount -t tmpfs -o size=256k tmpfs "$work/full" 2>/dev/null; then
  full="$work/full"
  places=(tmpfs devfull missing)
else
  xs_say "no tmpfs can be mounted here (not root): the full disk is /dev/full alone"
fi

# Fills the tmpfs again, leaving one page free.
refill() {
  rm -rf "${full:?}"/*
  dd if=/dev/zero of="$full/filler" bs=4096 2>/dev/null
  truncate -s -4096 "$full/filler"
}

# The path a case writes to; $2 names the file.
target() {
  case $1 in
    tmpfs) refill; echo "$full/$2" ;;
    devfull) echo /dev/full ;;
    missing) echo "$work/no-such-folder/$2" ;;
  esac
}

# One line naming the file and saying why, exactly once.
one_line() { # err-file path verb
  local n
  n=$(grep -F -- "$2: " "$1" | grep -c "cannot $3 ")
  [ "$n" = 1 ]
}

# Headless; the game's sound through SDL's disk driver into /dev/null, named.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
journal="$(dirname "$0")/../journals/catch.wpj"

# ---- The tools: status 1, one line, and the output said to be incomplete.
tool_case() { # label place verb-expected path -- command...
  local label=$1 place=$2 path=$3
  shift 3
  "$@" >"$work/out" 2>"$work/err"
  local status=$?
  local verb=write
  [ "$place" = missing ] || [ "$place" = not-a-folder ] && verb=create
  if [ "$status" != 1 ]; then
    fail "$label on $place: status $status, not 1"
  elif ! one_line "$work/err" "$path" "$verb"; then
    fail "$label on $place: no single line naming $path: $(head -c 400 "$work/err")"
  elif [ "$verb" = write ] && ! grep -q "incomplete" "$work/err"; then
    fail "$label on $place: the output is not said to be incomplete: $(head -c 400 "$work/err")"
  fi
  row "$label" "$place" "status $status" "$(grep -m1 -F "$path" "$work/err")"
}

for place in "${places[@]}"; do
  p=$(target "$place" saved.wpj)
  tool_case "replay --save" "$place" "$p" ./watchpost-replay --random-player 3 --minutes 2 --save "$p"
  p=$(target "$place" lines.txt)
  tool_case "replay --lines" "$place" "$p" ./watchpost-replay --random-player 3 --minutes 2 --lines "$p"
  p=$(target "$place" crcs.txt)
  tool_case "replay --frame-crcs" "$place" "$p" ./watchpost-replay "$journal" --frame-crcs "$p"
  p=$(target "$place" curve.csv)
  # A page would hold the whole curve: its disk is full to the last byte.
  [ "$place" = tmpfs ] && cat /dev/zero >"$full/last-page" 2>/dev/null
  tool_case "costcurve" "$place" "$p" ./watchpost-costcurve "$p" 1
  p=$(target "$place" sheet.bmp)
  tool_case "contactsheet" "$place" "$p" ./watchpost-contactsheet "$build/data" "$p"
  if [ "$place" = tmpfs ]; then
    refill
    tool_case "datagen" "$place" "$full/data/citee2.bmp" ./watchpost-datagen "$full/data"
  fi
done
# The data generator makes its folder; it refuses one that is a file.
tool_case "datagen" "not-a-folder" "/dev/full/font4x6.bmp" ./watchpost-datagen /dev/full

# ---- A journal cut by a full disk still replays, up to its last whole record.
if [ -n "$full" ]; then
  refill
  ./watchpost-replay --random-player 5 --minutes 3 --lines "$work/whole.lines" >/dev/null 2>&1
  ./watchpost-replay --random-player 5 --minutes 3 --save "$full/cut.wpj" --lines /dev/null >/dev/null 2>"$work/err"
  size=$(stat -c %s "$full/cut.wpj")
  ./watchpost-replay "$full/cut.wpj" --lines "$work/cut.lines" >/dev/null 2>"$work/replay.err"
  status=$?
  n=$(wc -l <"$work/cut.lines")
  if [ "$status" != 1 ] || ! grep -q "cut short at byte [0-9]*" "$work/replay.err"; then
    fail "the cut journal ($size bytes): status $status, $(cat "$work/replay.err")"
  elif [ "$n" -lt 1 ] || ! cmp -s "$work/cut.lines" <(head -n "$n" "$work/whole.lines"); then
    fail "the cut journal's $n lines are not the first lines of the whole run"
  fi
  row "cut journal replayed" tmpfs "status $status" "$n lines as the whole run's; $(grep -o 'cut short at byte [0-9]*' "$work/replay.err")"
fi

# ---- The live game: it plays on, says once what stopped, and at exit how far the file goes.
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  xs_say "no Xvfb or xdotool: the live game's cases are skipped"
else
  xs_need_tools
  xs_start_x || { echo "write-failures: FAIL: Xvfb did not start" >&2; exit 1; }
  # Lines of the witness file, another report the game keeps writing.
  count() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
  for option in --record --lines --frame-crcs; do
    witness_option=--frame-crcs
    [ "$option" = --frame-crcs ] && witness_option=--lines
    for place in "${places[@]}"; do
      p=$(target "$place" "file${option}")
      # A line a second would take some 40 s of play to fill the free page,
      # and a game that ends sooner sits on its verdict with nothing more to
      # write: the lines get a disk full to the last byte.
      [ "$place" = tmpfs ] && [ "$option" = --lines ] && cat /dev/zero >"$full/last-page" 2>/dev/null
      witness="$work/witness"
      rm -f "$witness"
      label="watchpost $option"
      if [ "$place" = missing ]; then
        SDL_VIDEODRIVER=dummy "$game" "$option" "$p" >/dev/null 2>"$work/game.err"
        status=$?
        [ "$status" = 1 ] && one_line "$work/game.err" "$p" create ||
          fail "$label on $place: status $status: $(head -c 300 "$work/game.err")"
        row "$label" "$place" "status $status" "refused before play: $(head -n1 "$work/game.err")"
        continue
      fi
      if ! xs_start_game "$work/menu.log" "$option" "$p" "$witness_option" "$witness"; then
        fail "$label on $place: no window"
        xs_stop_game
        continue
      fi
      xs_start_play || { fail "$label on $place: play never began"; xs_stop_game; continue; }
      deadline=$((SECONDS + 120))
      until grep -qF "cannot write $p" "$work/game.err" || ((SECONDS > deadline)); do sleep 0.5; done
      before=$(count "$witness")
      sleep 3
      after=$(count "$witness")
      alive=yes
      kill -0 "$XS_GAME_PID" 2>/dev/null || alive=no
      kill -TERM "$XS_GAME_PID"
      xs_wait_exit 30 || { fail "$label on $place: still running after SIGTERM"; xs_stop_game; continue; }
      if ! one_line "$work/game.err" "$p" write; then
        fail "$label on $place: no single line naming $p: $(head -c 400 "$work/game.err")"
      elif [ "$alive" != yes ] || [ "$after" -le "$before" ]; then
        fail "$label on $place: the game stopped advancing after the failure ($before then $after frames/lines)"
      elif [ "$(grep -cF "$p is incomplete" "$work/game.err")" != 1 ]; then
        fail "$label on $place: at exit the file is not said to be incomplete: $(cat "$work/game.err")"
      elif [ "$XS_STATUS" != 0 ]; then
        fail "$label on $place: status $XS_STATUS"
      fi
      row "$label" "$place" "status $XS_STATUS" "witness $before -> $after after the failure; $(grep -F "$p is incomplete" "$work/game.err")"
    done
  done
fi

printf '%s\n' "${rows[@]}"
mkdir -p "$build/figures"
printf '%s\n' "${rows[@]}" >"$build/figures/write-failures.txt"
[ "$failures" = 0 ]
