#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test; then the armel leg under qemu-user.
#
# With CTest arguments (say -R e2e) only the host's own tests run, filtered.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=build-test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DWATCHPOST_SANITIZE=ON \
  -DWATCHPOST_MENU_PATH="$PWD/$build/menu-stub/gp2xmenu" -DWATCHPOST_MENU_DIR="$PWD/$build/menu-stub" >/dev/null
cmake --build "$build" -j "$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
(cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@") || status=$?
[ $# -eq 0 ] || exit $status

# The same unit tests built for the handheld's kind of CPU (ARMv4T, soft-float)
# and run under emulation, without sanitizers; the data must be this build's.
WATCHPOST_REFERENCE_DATA="$PWD/$build/data" bash scripts/cross-test.sh armel || status=$?
exit $status
