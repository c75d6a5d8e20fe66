#!/usr/bin/env bash
# Makes the packages into build-packages/:
#   amd64 (the default): watchpost_VERSION_amd64.deb, installed under /usr (the game
#   and its tools in /usr/games, the data in /usr/share/watchpost), and
#   watchpost-VERSION-Linux-amd64.tar.gz, a folder to start the game from;
#   armel, arm64: watchpost-VERSION-Linux-ARCH.tar.gz, the same folder cross-built;
#   all: every one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash
arch=${1:-amd64}
out=$PWD/build-packages
mkdir -p "$out"

bash scripts/install-deps.sh

package() { # preset (CMakePresets.json), CPack generator
  local build=build-$1 generator=$2
  cmake --preset "$1" >/dev/null
  cmake --build "$build" -j "$(nproc)"
  (cd "$build" && cpack -G "$generator" -B "$out" >/dev/null)
  rm -rf "$out/_CPack_Packages"
}

case "$arch" in
  all)
    for a in amd64 armel arm64; do bash "$0" "$a"; done
    exit 0
    ;;
  armel | arm64)
    bash scripts/cross-release.sh "$arch"
    cp build-"$arch"-release/watchpost-*-"$arch".tar.gz "$out"/
    ;;
  amd64)
    package package-deb DEB
    package package-tgz TGZ
    ;;
  *)
    echo "usage: bash scripts/package.sh [amd64|armel|arm64|all]" >&2
    exit 2
    ;;
esac
ls -l "$out"
