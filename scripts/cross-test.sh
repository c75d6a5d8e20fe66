#!/usr/bin/env bash
# Cross-builds for armel or arm64 and runs every unit test under qemu-user.
#
#   bash scripts/cross-test.sh armel|arm64 [CTEST ARGS...]
#
# Installs what is missing (the cross compiler, qemu-user), makes the sysroot
# (scripts/cross-sysroot.sh), builds into build-ARCH/ without sanitizers
# (they are impractical under qemu-user), checks that the generated data is
# the x86-64 build's byte for byte, and runs CTest: every test runs under the
# emulator. The end-to-end tests stay on the host's own build. Without CTest
# arguments it then makes the ARCH tarball and checks it
# (tests/cross/tarball_check.sh).
#
# WATCHPOST_REFERENCE_DATA=DIR compares with the data of an x86-64 build
# already made (scripts/test.sh passes its own); without it a host build of
# the data alone is made in build-host-data/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash
start=$SECONDS

arch="${1:?usage: cross-test.sh armel|arm64 [ctest args]}"
shift
case "$arch" in
  armel) compiler=g++-arm-linux-gnueabi ;;
  arm64) compiler=g++-aarch64-linux-gnu ;;
  *) echo "Unknown architecture: $arch (armel or arm64)" >&2; exit 2 ;;
esac
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

bash scripts/install-deps.sh "$compiler" qemu-user
build="build-$arch"
bash scripts/cross-sysroot.sh "$arch" "$build"

reference="${WATCHPOST_REFERENCE_DATA:-}"
if [ -z "$reference" ]; then
  cmake --preset data >/dev/null
  cmake --build build-host-data --target gamedata -j "$jobs"
  reference=build-host-data/data
fi
reference="$(cd "$reference" && pwd)"

cmake --preset "$arch" -DWATCHPOST_REFERENCE_DATA="$reference" >/dev/null
cmake --build "$build" -j "$jobs"
# Headless, as the host's run: the video driver named, no sound driver (the tests
# that open a sound device name the one they need, as on the host).
export SDL_VIDEODRIVER=dummy
unset SDL_AUDIODRIVER
status=0
(cd "$build" && ctest --output-on-failure -j "$jobs" "$@") || status=$?
# The whole run also makes the release tarball and checks it as a player
# would unpack it (a release build of its own, in build-ARCH-release/).
if [ $# -eq 0 ]; then
  bash tests/cross/tarball_check.sh "$arch" || status=1
fi
echo "cross-test $arch: $((SECONDS - start)) s"
exit $status
