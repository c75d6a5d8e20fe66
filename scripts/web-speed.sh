#!/usr/bin/env bash
# The WebAssembly runner's replay speed against the native runner's, in one run:
# the same unseen game (the seeded random player, MINUTES of game time) played
# by the native Release runner and by the web build's node runner, taken
# in turns REPEATS times so both see the same load. The run hashes must match
# (every per-second line and every frame's CRC); prints each pair's speeds and
# the ratio wasm / native, then the median ratio.
#
#   bash scripts/web-speed.sh [MINUTES] [REPEATS]   (defaults: 6 minutes, 3 times)
#
# WATCHPOST_WEB_BUILT=1 skips building the web preset (build-web/ is already made;
# `bash scripts/provision.sh web` readies the machine for it).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash
minutes=${1:-6}
repeats=${2:-3}
case "$minutes$repeats" in
  '' | *[!0-9]*) echo "usage: bash scripts/web-speed.sh [MINUTES] [REPEATS]" >&2; exit 2 ;;
esac

if [ "${WATCHPOST_WEB_BUILT:-}" != 1 ]; then
  cmake --preset web >/dev/null
  cmake --build --preset web >/dev/null
fi
build=build
cmake --preset release >/dev/null
cmake --build "$build" -j "$(nproc)" --target watchpost-replay >/dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# speed and hash from a summary line: "... speed 24.3x real time ... run hash 0123abcd"
speed() { sed -n 's/^summary: .* speed \([0-9.]*\)x real time.*/\1/p' <<<"$1"; }
hash() { sed -n 's/^summary: .* run hash \([0-9a-f]*\).*/\1/p' <<<"$1"; }

args=(--random-player 7 --minutes "$minutes" --lines /dev/null)
ratios=()
echo "load: $(uptime | sed 's/.*load average: //')"
for i in $(seq "$repeats"); do
  native=$("$build/watchpost-replay" "${args[@]}" --data build-host-data | tail -n 1)
  wasm=$(node build-web/watchpost-replay.js "${args[@]}" --data build-host-data | tail -n 1)
  if [ -z "$(hash "$native")" ] || [ "$(hash "$native")" != "$(hash "$wasm")" ]; then
    echo "FAIL the runs differ: native ${native#summary: }; wasm ${wasm#summary: }" >&2
    exit 1
  fi
  ratio=$(awk -v w="$(speed "$wasm")" -v n="$(speed "$native")" 'BEGIN { printf "%.2f", w / n }')
  ratios+=("$ratio")
  echo "run $i: native $(speed "$native")x, wasm $(speed "$wasm")x real time: wasm / native $ratio (run hash $(hash "$wasm"))"
done
echo "median wasm / native: $(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')" \
  "(load afterwards: $(uptime | sed 's/.*load average: //'))"
