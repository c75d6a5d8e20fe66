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
      echo "provision: web is not provisioned yet" >&2; exit 1 ;;
    windows)
      # mingw-w64 (its posix thread variant), NSIS for the installer, wine for the tests, and
      # the test tools (Xvfb, xdotool, ImageMagick, g++ and libx11-dev for the window close tool).
      bash scripts/install-deps.sh g++-mingw-w64-x86-64 nsis wine wine64
      bash scripts/sdl2-mingw.sh ;;
    handheld-aarch64 | handheld-armhf | handheld-x86_64)
      echo "provision: $platform is not provisioned yet" >&2; exit 1 ;;
    *)
      echo "provision: unknown platform $platform (cmake --workflow --list-presets names them)" >&2; exit 2 ;;
  esac
done
