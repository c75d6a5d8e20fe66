#!/usr/bin/env bash
# Builds the game for today's Linux handhelds and assembles their port folder and its zip in build-handheld/.
#
#   bash scripts/handheld.sh [ARCH...]     # arm64 armhf by default; amd64 adds this machine's
#
# Each ARCH is built by the same recipe (cmake/handheld.cmake): Debian 12's
# compiler against Debian 11's glibc 2.31 and SDL2 2.0.14 (scripts/handheld-root.sh,
# once per machine), the project's SDL 1.2 layer linked in, libstdc++ too, so
# a program needs only the firmware's C library, libgcc_s and SDL2. Only the
# game and its journal runner are built, into build-handheld/ARCH/; the data
# is the native generator's (build-host-data/, as the cross builds use it).
#
# The folder, build-handheld/port/, follows PortMaster's layout: Watchpost.sh,
# port.json, README.md, gameinfo.xml, screenshot.png and watchpost/ (the game
# per architecture as watchpost.aarch64 and watchpost.armhf, its data, the
# pad's key mapping and the licences). build-handheld/watchpost.zip holds the
# aarch64 and armhf folder; an amd64 program, built to try the launch script
# on this machine (scripts/handheld-test.sh), stays out of it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash
start=$SECONDS

arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=(arm64 armhf)
packages=(zip imagemagick)
for arch in "${arches[@]}"; do
  case "$arch" in
    arm64) packages+=(g++-aarch64-linux-gnu) ;;
    armhf) packages+=(g++-arm-linux-gnueabihf) ;;
    amd64) ;; # g++ itself
    *) echo "Unknown architecture: $arch (arm64, armhf or amd64)" >&2; exit 2 ;;
  esac
done
bash scripts/install-deps.sh game "${packages[@]}"
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
out=build-handheld
mkdir -p "$out"

# PortMaster's names for the architectures ($DEVICE_ARCH).
device_arch() { case "$1" in arm64) echo aarch64 ;; armhf) echo armhf ;; amd64) echo x86_64 ;; esac; }

# The data, from the host's own generator.
data="${WATCHPOST_REFERENCE_DATA:-}"
if [ -z "$data" ]; then
  cmake --preset data >/dev/null
  cmake --build build-host-data --target gamedata -j "$jobs" >/dev/null
  data=build-host-data/data
fi

for arch in "${arches[@]}"; do
  root=$(bash scripts/handheld-root.sh "$arch")
  cmake -S . -B "$out/$arch" -DCMAKE_TOOLCHAIN_FILE=cmake/handheld.cmake \
    -DWATCHPOST_HANDHELD_ROOT="$root" -DWATCHPOST_HANDHELD_ARCH="$arch" \
    -DCMAKE_BUILD_TYPE=Release -DWATCHPOST_TESTS=OFF -DWATCHPOST_BENCH=OFF --no-warn-unused-cli >/dev/null
  cmake --build "$out/$arch" -j "$jobs" --target watchpost watchpost-replay >/dev/null
  echo "handheld: built $arch"
done

version=$(sed -n 's/^project(watchpost VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
port="$out/port"
rm -rf "$port"
mkdir -p "$port/watchpost/licenses"
for arch in "${arches[@]}"; do
  install -m 755 "$out/$arch/watchpost" "$port/watchpost/watchpost.$(device_arch "$arch")"
done
cp -r "$data" "$port/watchpost/data"
rm -f "$port/watchpost/data/.generated"
install -m 755 cmake/handheld/Watchpost.sh "$port/Watchpost.sh"
cp cmake/handheld/watchpost.gptk "$port/watchpost/"
cp packaging/linux/copyright "$port/watchpost/licenses/LICENSE.watchpost"
cp "$(bash scripts/handheld-root.sh "${arches[0]}")/usr/share/doc/libsdl2-2.0-0/copyright" \
  "$port/watchpost/licenses/LICENSE.SDL2"
sed "s/@VERSION@/$version/" cmake/handheld/port.json > "$port/port.json"
sed "s/@VERSION@/$version/" cmake/handheld/README.md > "$port/README.md"
cp cmake/handheld/gameinfo.xml "$port/gameinfo.xml"
# The game's own frame (docs/screenshots/, made by the end-to-end test), 2x
# with every pixel a 2x2 square: a 640x480 screen's view of it.
convert docs/screenshots/play-zoom1.png -filter point -resize 200% -strip "$port/screenshot.png"

# The zip: the handhelds' programs only; files in a fixed order and time, so
# the same sources give the same zip.
rm -f "$out/watchpost.zip"
stage=$(mktemp -d "$out/.zip.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cp -a "$port" "$stage/watchpost"
rm -f "$stage/watchpost/watchpost/watchpost.x86_64"
find "$stage/watchpost" -exec touch -h -d "2000-01-01T00:00:00Z" {} +
(cd "$stage/watchpost" && find . -mindepth 1 | LC_ALL=C sort | sed 's#^\./##' |
  TZ=UTC zip -q -X -@ "$OLDPWD/$out/watchpost.zip")
echo "handheld: $out/watchpost.zip ($(du -k "$out/watchpost.zip" | cut -f1) KiB) in $((SECONDS - start)) s"
