#!/usr/bin/env bash
# A soak: the seeded random player plays for a long stretch of game time while
# every present checks the game state (watchpost-replay --soak); half the time
# as it comes, half with every new game's free slots filled with threats
# (--soak-crowded), the two side by side and undrawn (--no-draw: the checks
# read the game state, never the screen). Beside them a shorter crowded run
# is drawn, so the drawing of a full table runs under the same build too.
# Writes one figures line a run.
#
# Usage: tests/soak/soak.sh REPLAY_PROGRAM DATA_FOLDER MINUTES FIGURES_FILE [DRAWN_MINUTES]
#        (DRAWN_MINUTES: of the drawn crowded run, default 1)
set -euo pipefail
program=$1 data=$2 minutes=$3 figures=$4 drawn_minutes=${5:-1}
half=$(( minutes / 2 > 0 ? minutes / 2 : 1 ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# 10 ms a frame: every frame of play is one tick, so every tick is checked.
"$program" --random-player 11 --minutes "$half" --frame-ms 10 --soak --no-draw --data "$data" --lines /dev/null \
  >"$work/plain.out" 2>"$work/plain.err" &
plain=$!
"$program" --random-player 12 --minutes "$half" --frame-ms 10 --soak-crowded --no-draw --data "$data" --lines /dev/null \
  >"$work/crowded.out" 2>"$work/crowded.err" &
crowded=$!
"$program" --random-player 13 --minutes "$drawn_minutes" --frame-ms 10 --soak-crowded --data "$data" --lines /dev/null \
  >"$work/drawn-crowded.out" 2>"$work/drawn-crowded.err" &
drawn_crowded=$!

status=0
describe() {
  local run=$1 pid=$2 code=0
  wait "$pid" || code=$?
  if [ "$code" -ne 0 ]; then
    echo "soak ($run): FAILED with status $code" >&2
    grep -v '^If you can read this' "$work/$run.err" | tail -n 20 >&2
    status=1
    return
  fi
  # summary: games G, game time T s, frames F, ... ; soak: N ticks and S screens checked, ...
  sed -n 's/^summary: games \([0-9]*\), game time \([0-9.]*\) s, frames [0-9]*, wall time \([0-9.]*\) s.*/\1 \2 \3/p' "$work/$run.out" >"$work/$run.summary"
  read -r games seconds wall <"$work/$run.summary"
  local checks
  checks=$(sed -n 's/^soak: \(.*\), no breach; \(.*\)/\1; \2/p' "$work/$run.out")
  printf '%s: %s min of game time in %s games, %s, in %.0f s\n' "$run" "$(awk -v s="$seconds" 'BEGIN { printf "%g", s / 60 }')" \
    "$games" "$checks" "$wall"
}
{
  describe plain "$plain"
  describe crowded "$crowded"
  describe drawn-crowded "$drawn_crowded"
} >"$work/figures"
mkdir -p "$(dirname "$figures")"
sed 's/^/soak: /' "$work/figures" >"$figures"
cat "$figures"
[ "$status" -eq 0 ] || exit 1
grep -q '^soak: crowded' "$figures" && grep -q '^soak: plain' "$figures" && grep -q '^soak: drawn-crowded' "$figures"
