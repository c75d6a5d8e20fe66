#!/usr/bin/env bash
# Installs whatever the build, the game and (unless asked for the game only)
# the tests need on Debian 12, and any packages named on the command line.
set -euo pipefail

# `install-deps.sh game`: only what building and playing the game needs;
# otherwise also the test tools (GoogleTest, Xvfb, xdotool, clang for the fuzz
# targets, ...). Either way also the packages named after it (a cross
# compiler, qemu-user, Emscripten, mingw-w64).
packages=(cmake ninja-build g++ make pkg-config libsdl1.2-compat-dev)
if [ "${1:-}" = game ]; then
  shift
  packages+=("$@")
else
  # libx11-dev: the end-to-end X tools; file: CPack's .deb generator reads
  # the executables' types with it; appstream: the metainfo's check; nodejs: the page's server test;
  # python3: the measuring scripts the documented commands run; libsdl2-dev: the host's
  # build and test of the SDL 1.2 layer on SDL2 (tests/sdl12).
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils xdotool openbox imagemagick dpkg-dev
             libx11-dev file appstream nodejs python3 libsdl2-dev clang-14 libclang-rt-14-dev "$@") # clang: the fuzz targets (scripts/fuzz.sh)
fi

# Every build goes through ccache when it is there (scripts/ccache.bash).
packages+=(ccache)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
    echo "Need root (or sudo) to install: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
# Another install on the machine (a second checkout's build, an unattended
# upgrade) holds dpkg's lock for a while: wait for it rather than fail.
wait_lock=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${wait_lock[@]}" update -q
"${sudo[@]}" apt-get "${wait_lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
