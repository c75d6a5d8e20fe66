#!/usr/bin/env bash
# CPU use of the game in play, without and with the desktop pace, measured the
# same way: the Release build in a 960x720 window of a virtual X server,
# started with a key at the title, then left alone (zoom 100x, the crosshair
# still) for SECONDS (20 unless given); the CPU time the process used over
# that span (user + system, /proc/PID/stat) against the wall-clock span, and
# the frames per second of that game from its journal. A third run shows the
# frame cap alone, with sdl12-compat's presents out of step with the display.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash
span=${1:-20}

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build build -j "$(nproc)" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-cpu.XXXXXX")
xvfb=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
# As a player starts it: no SDL driver named (without a sound device it plays silently).
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

measure() {
  local label=$1
  shift
  (cd build && exec ./watchpost --scale 3 --record "$work/$label.wpj" "$@") >"$work/$label.out" 2>&1 &
  pid=$!
  local window
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Watchpost$' | head -n 1)
  sleep 2 # loading done, the prompt takes releases after half a second
  xdotool windowfocus "$window" 2>/dev/null || true
  xdotool key --window "$window" b
  sleep 2
  local t0 c0 t1 c1
  t0=$(date +%s.%N)
  c0=$(cpu_ticks "$pid")
  sleep "$span"
  c1=$(cpu_ticks "$pid")
  t1=$(date +%s.%N)
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  local fps
  # The runner's summary: "summary: games G, game time S s, frames N, ..."
  fps=$(cd build && ./watchpost-replay "$work/$label.wpj" --lines /dev/null 2>/dev/null |
    sed -n 's/^summary: .*game time \([0-9.]*\) s, frames \([0-9]*\),.*/\2 \1/p' | awk '{ printf "%.0f", $1 / $2 }')
  awk -v c=$((c1 - c0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" -v label="$label" -v fps="$fps" \
    'BEGIN { printf "%s: %.1f %% of a core over %.1f s, %s frames a second\n", label, 100 * c / hz / (t1 - t0), t1 - t0, fps }'
}

measure "without --pace"
measure "with --pace" --pace
# The frame cap alone, where presents do not wait for the display.
SDL12COMPAT_SYNC_TO_VBLANK=0 measure "with --pace, SDL12COMPAT_SYNC_TO_VBLANK=0" --pace
