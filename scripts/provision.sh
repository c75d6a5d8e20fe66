#!/usr/bin/env bash
# Makes this machine ready to build and test one platform: installs the Debian packages it
# needs and makes what is kept once per machine in ${XDG_CACHE_HOME:-~/.cache}/watchpost/
# (sysroots, Debian 11 roots, SDL2 built for mingw-w64 and for the web), each checked before use.
#
#   bash scripts/provision.sh PLATFORM...     (the names of `cmake --workflow --list-presets`)
#
# After it, `cmake --workflow --preset PLATFORM` builds, tests and packages from a clean clone.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || { echo "usage: bash scripts/provision.sh PLATFORM..." >&2; exit 2; }
for platform in "$@"; do
  case "$platform" in
    linux | linux-release | linux-portable | tsan | fuzz)
      bash scripts/install-deps.sh ;;
    armel)
      bash scripts/install-deps.sh g++-arm-linux-gnueabi qemu-user
      bash scripts/cross-sysroot.sh armel ;;
    arm64)
      bash scripts/install-deps.sh g++-aarch64-linux-gnu qemu-user
      bash scripts/cross-sysroot.sh arm64 ;;
    web)
      bash scripts/web-provision.sh ;;
    windows)
      # mingw-w64 (its posix thread variant), NSIS for the installer, wine for the tests, and
      # the test tools (Xvfb, xdotool, ImageMagick, g++ and libx11-dev for the window close tool).
      bash scripts/install-deps.sh g++-mingw-w64-x86-64 nsis wine wine64
      bash scripts/sdl2-mingw.sh ;;
    handheld-aarch64 | handheld-armhf | handheld-x86_64)
      # The compiler and, for the ARM ones, qemu-user; imagemagick: the port's screenshot and the
      # launch checks' frames; zip: the port's zip in name order; binutils: readelf; Xvfb and
      # xdotool: the launch script under qemu.
      case "$platform" in
        handheld-aarch64) arch=arm64 compiler=(g++-aarch64-linux-gnu qemu-user) ;;
        handheld-armhf) arch=armhf compiler=(g++-arm-linux-gnueabihf qemu-user) ;;
        handheld-x86_64) arch=amd64 compiler=() ;;
      esac
      bash scripts/install-deps.sh game "${compiler[@]}" imagemagick zip binutils xvfb xauth xdotool procps
      # Debian 11's C library and SDL2 for that architecture, in the cache (printed: the folder).
      bash scripts/handheld-root.sh "$arch" >/dev/null ;;
    *)
      echo "provision: unknown platform $platform (cmake --workflow --list-presets names them)" >&2; exit 2 ;;
  esac
done
