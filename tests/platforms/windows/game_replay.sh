#!/usr/bin/env bash
# The Windows game itself replays a journal (in real time, on SDL's dummy video driver) to the
# native runner's CRC of every frame. No sound driver is named: wine's own audio decides (here,
# without a sound card, the game plays silently, saying so once).
#
#   game_replay.sh WINE GAME.exe NATIVE_RUNNER DATA JOURNAL WORK
#
# The game is the installed one (its data\ beside it), started from a folder without data.
set -uo pipefail
wine=$1 game=$2 native=$3 data=$4 journal=$5 work=$6
rm -rf "$work" && mkdir -p "$work" || exit 1
"$native" "$journal" --data "$data" --lines /dev/null --frame-crcs "$work/native.crc" >/dev/null ||
  { echo "the native runner failed on $journal" >&2; exit 1; }
unset SDL_AUDIODRIVER
(cd "$work" && SDL_VIDEODRIVER=dummy "$wine" "$game" --replay "$journal" --frame-crcs "$work/game.crc" >game.out 2>&1)
status=$?
[ "$status" = 0 ] || { echo "watchpost.exe --replay: status $status: $(tail -n 5 "$work/game.out")" >&2; exit 1; }
if ! cmp -s "$work/native.crc" "$work/game.crc"; then
  echo "watchpost.exe --replay $(basename "$journal"): frame CRCs differ from the native runner's:" >&2
  diff "$work/native.crc" "$work/game.crc" | head -n 10 >&2
  exit 1
fi
echo "watchpost.exe --replay $(basename "$journal"): $(wc -l <"$work/game.crc") frame CRCs as on x86-64 Linux"
