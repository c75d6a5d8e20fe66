#!/usr/bin/env bash
# The Windows runner's random player: minutes of play, every agent's draw from glibc's rand,
# give the native runner's run hash (every frame's CRC).
#
#   random_player.sh WINE RUNNER.exe NATIVE_RUNNER DATA MINUTES
set -uo pipefail
wine=$1 exe=$2 native=$3 data=$4 minutes=$5
win=$("$wine" "$exe" --random-player 24 --minutes "$minutes" --data "$data" | tr -d '\r' | tail -n 1)
lin=$("$native" --random-player 24 --minutes "$minutes" --data "$data" | tail -n 1)
[[ $lin == *" run hash "* ]] || { echo "the native runner gave no run hash: $lin" >&2; exit 1; }
if [ "${win##* run hash }" != "${lin##* run hash }" ]; then
  echo "random player, $minutes minutes: run hash ${win##* run hash }, native ${lin##* run hash }" >&2
  exit 1
fi
echo "random player, $minutes minutes: run hash ${lin##* run hash } as on x86-64 Linux (${win#summary: })"
