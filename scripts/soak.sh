#!/usr/bin/env bash
# The long soak: the random player in the sanitizer build (AddressSanitizer,
# UndefinedBehaviorSanitizer) for MINUTES of game time (default 120), undrawn,
# half as it comes and half with crowded tables, beside DRAWN_MINUTES (default
# 10) of crowded tables drawn, checking the game state after every tick;
# prints its figures (also left in build-test/figures/soak-long.txt).
#
# Usage: scripts/soak.sh [MINUTES] [DRAWN_MINUTES]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash
minutes=${1:-120}
drawn_minutes=${2:-10}
case "$minutes $drawn_minutes" in
  *[!0-9\ ]* | ' '* | *' ') echo "usage: scripts/soak.sh [MINUTES] [DRAWN_MINUTES]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh
build=build-test
cmake --preset asan >/dev/null
cmake --build "$build" -j "$(nproc)" --target watchpost-replay gamedata >/dev/null
start=$SECONDS
bash tests/soak/soak.sh "$build/watchpost-replay" "$build" "$minutes" "$build/figures/soak-long.txt" "$drawn_minutes"
echo "soak: whole run $((SECONDS - start)) s"
