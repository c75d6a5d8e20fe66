#!/usr/bin/env bash
# Undrawn play against drawn play, in one run of the Release runner: every
# committed journal, then the seeded random player for MINUTES of game time
# (default 60), each with and without --no-draw. The per-second lines and the
# verdicts must be the same (the random player's saved journals too: the
# same inputs, taken in the same order); prints both speeds and their ratio.
#
#   bash scripts/no-draw.sh [MINUTES] [SEED]   (defaults: 60 minutes, seed 3)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash
minutes=${1:-60}
seed=${2:-3}
case "$minutes$seed" in
  '' | *[!0-9]*) echo "usage: bash scripts/no-draw.sh [MINUTES] [SEED]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh game
build=build
cmake --preset release >/dev/null
cmake --build "$build" -j "$(nproc)" --target watchpost-replay >/dev/null
runner=$PWD/$build/watchpost-replay
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# speed from a summary line: "... speed 24.3x real time ..."
speed() { sed -n 's/^summary: .* speed \([0-9.]*\)x real time.*/\1/p' "$1"; }

# NAME, then the runner's arguments: drawn, then undrawn; compares and reports.
compare() {
  local name=$1
  shift
  (cd "$build" && "$runner" "$@" --lines "$work/$name.drawn.lines" >"$work/$name.drawn.out" 2>"$work/$name.drawn.err") ||
    { echo "FAIL $name: the drawn run failed"; cat "$work/$name.drawn.err"; status=1; return; }
  local undrawn_args=("$@")
  # A saved journal gets its own file in the undrawn run.
  for i in "${!undrawn_args[@]}"; do
    [ "${undrawn_args[$i]}" = "$work/$name.drawn.wpj" ] && undrawn_args[$i]=$work/$name.undrawn.wpj
  done
  (cd "$build" && "$runner" "${undrawn_args[@]}" --no-draw --lines "$work/$name.undrawn.lines" \
    >"$work/$name.undrawn.out" 2>"$work/$name.undrawn.err") ||
    { echo "FAIL $name: the undrawn run failed"; cat "$work/$name.undrawn.err"; status=1; return; }
  if ! cmp -s "$work/$name.drawn.lines" "$work/$name.undrawn.lines"; then
    echo "FAIL $name: the undrawn lines differ"; diff "$work/$name.drawn.lines" "$work/$name.undrawn.lines" | head -n 5
    status=1; return
  fi
  if [ -f "$work/$name.drawn.wpj" ] && ! cmp -s "$work/$name.drawn.wpj" "$work/$name.undrawn.wpj"; then
    echo "FAIL $name: the undrawn game took other inputs"; status=1; return
  fi
  local lines verdicts drawn undrawn
  lines=$(wc -l <"$work/$name.drawn.lines")
  verdicts=$(grep -c ' over time ' "$work/$name.drawn.lines" || true)
  drawn=$(speed "$work/$name.drawn.out")
  undrawn=$(speed "$work/$name.undrawn.out")
  printf '%s: the same %d lines and %d verdicts; drawn %sx real time, undrawn %sx: %.1f times as fast\n' \
    "$name" "$lines" "$verdicts" "$drawn" "$undrawn" "$(awk -v a="$undrawn" -v b="$drawn" 'BEGIN { print a / b }')"
}

for journal in tests/journals/*.wpj; do
  compare "$(basename "$journal" .wpj)" "$PWD/$journal"
done
compare "random-player-$seed-${minutes}min" --random-player "$seed" --minutes "$minutes" --save "$work/random-player-$seed-${minutes}min.drawn.wpj"
exit "$status"
