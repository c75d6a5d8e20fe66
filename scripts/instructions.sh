#!/usr/bin/env bash
# Instructions per frame of play, counted by valgrind's callgrind while a
# committed journal replays: a figure that does not depend on the machine.
# Only the frame driver is counted (from its entry to its return), without
# the runner's own frame CRC; loading, the title and the verdicts are not.
#
#   bash scripts/instructions.sh [JOURNAL [RUNNER OPTIONS...]]
#   (default: tests/journals/shots.wpj; say --no-draw for undrawn frames)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash
journal=$(realpath "${1:-tests/journals/shots.wpj}")
shift $(( $# > 0 ? 1 : 0 ))

bash scripts/install-deps.sh valgrind
build=build-callgrind
cmake --preset profile >/dev/null
cmake --build "$build" -j "$(nproc)" --target watchpost-replay

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
  --toggle-collect='runFrame()' --toggle-collect='*observePresent*' \
  ./watchpost-replay "$journal" --lines /dev/null "$@" >"$out/run.txt" 2>"$out/valgrind.txt")
frames=$(grep -o 'frames [0-9]*' "$out/run.txt" | cut -d' ' -f2)
[ -n "$frames" ] && [ "$frames" -gt 0 ] || { echo "no frames counted" >&2; cat "$out/valgrind.txt" >&2; exit 1; }

callgrind_annotate --inclusive=no "$out/callgrind.out" >"$out/annotate.txt" 2>/dev/null
callgrind_annotate --inclusive=yes "$out/callgrind.out" >"$out/inclusive.txt" 2>/dev/null
total=$(grep -m1 'PROGRAM TOTALS' "$out/annotate.txt" | awk '{gsub(",", "", $1); print $1}')
echo "journal: $(basename "$journal")${*:+ ($*)}, $frames frames of play"
printf 'instructions per frame: %d\n' $((total / frames))
echo "top five functions (own instructions per frame):"
grep -E '^ *[0-9,]+ +\( *[0-9.]+%\) ' "$out/annotate.txt" | grep -v 'PROGRAM TOTALS' | sed -n 1,5p |
  sed -E 's/^ *([0-9,]+) +\( *([0-9.]+%)\) +(.*)$/\1|\2|\3/' | while IFS='|' read -r count percent name; do
  count=${count//,/}
  object=$(sed -nE 's/.*\[(.*)\]$/\1/p' <<<"$name")
  name=${name%% \[*}
  name=${name#*:}
  # Functions of a library without symbols show as addresses: name the library.
  [[ $name == 0x* ]] && name="$name in $(basename "$object")"
  printf '  %10d  %6s  %s\n' $((count / frames)) "$percent" "$name"
done
# Presenting goes through sdl12-compat into SDL2, whose functions have no
# symbols here: its whole share, from the call in. The slots' early leaves are
# inline in the frame driver; drawAgentOnward is the rest of drawing an agent.
for call in 'SDL_UpdateRect' 'renderCityView' 'drawAgentOnward' 'stepAgent' 'drawHud'; do
  count=$({ grep -E "[ :]$call[ (]" "$out/inclusive.txt" || true; } | sed -n 1p | awk '{gsub(",", "", $1); print $1}')
  # callgrind_annotate writes "." for a function it saw but counted nothing
  # in (undrawn frames draw nothing): no share to give.
  if [[ $count =~ ^[0-9]+$ ]]; then printf 'with all it calls: %-15s %10d per frame\n' "$call" $((count / frames)); fi
done
