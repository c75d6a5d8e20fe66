#!/usr/bin/env bash
# Installs what is missing, builds the game and its data, and plays it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is not set): run this from a desktop session to play." >&2
  exit 1
fi

# DISPLAY set but pointing at no X server would leave the game running unseen.
display_reachable() {
  [ -n "${WAYLAND_DISPLAY:-}" ] && return 0
  local d=${DISPLAY#*:}
  local host=${DISPLAY%%:*}
  d=${d%%.*}
  [[ $d =~ ^[0-9]+$ ]] || return 1
  if [ -z "$host" ] || [ "$host" = unix ]; then
    [ -S "/tmp/.X11-unix/X$d" ] && return 0
    [ -z "$host" ] || return 1
    host=localhost
  fi
  (exec 3<>"/dev/tcp/$host/$((6000 + d))") 2>/dev/null
}
if ! display_reachable; then
  echo "No X server answers at DISPLAY=$DISPLAY: start the game from a desktop session." >&2
  exit 1
fi

bash scripts/install-deps.sh game
source scripts/build-folders.bash
forget_other_generators build
cmake --preset release >/dev/null
cmake --build build -j "$(nproc)"

cd build
# Without a sound device (a remote or virtual session) the game itself plays
# silently and says so.
# A crisp 960x720 window instead of a tiny 320x240 one; a desktop pad's
# D-pad, sticks and buttons as the handheld's, and a CPU that stays cool.
exec ./watchpost --desktop "$@"
