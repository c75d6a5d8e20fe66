#!/usr/bin/env bash
# Builds the game for Windows x64 into build-windows/: watchpost.exe, watchpost-replay.exe
# and build-windows/watchpost-VERSION-windows-x64.zip (with NSIS there, also an installer).
#
#   bash scripts/windows.sh      installs what is missing, builds SDL2 for mingw-w64 once per
#                                machine (kept in ~/.cache/watchpost/sdl2-mingw/), the programs,
#                                their data and the zip
#
# Everything comes from Debian 12's own packages: mingw-w64 (its posix thread variant),
# SDL2's source package, NSIS for the installer. The programs are linked statically:
# they need no DLL but Windows' own. The data is made by the native data generator,
# so it is the desktop build's byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash
start=$SECONDS

case "${1:-}" in
  "") ;;
  *) echo "usage: bash scripts/windows.sh" >&2; exit 2 ;;
esac
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
out=build-windows

# The native build's needs (the data generator), then Windows' own.
bash scripts/install-deps.sh game g++-mingw-w64-x86-64 dpkg-dev zip nsis

source scripts/sdl2-cache.bash
sdl2_add_deb_src

# SDL2 as a static library for Windows (its Windows video, DirectSound/WASAPI
# audio and joystick backends), built once per machine and source version in
# the cache every clone shares: ${XDG_CACHE_HOME:-~/.cache}/watchpost/sdl2-mingw/VERSION/.
# No SDL2main: the game's own main() is the entry point.
toolchain=$PWD/cmake/mingw-w64.cmake
build_sdl2() { # SRC BUILD PREFIX
  cmake -S "$1" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$3" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    >"$out/sdl2-configure.log"
  cmake --build "$2" -j "$jobs" >"$out/sdl2-build.log"
  cmake --install "$2" >/dev/null
}
mkdir -p "$out"
sdl2_cached mingw "x86_64-w64-mingw32-ar t" "$out"
echo "SDL2 $sdl2_version for Windows: $sdl2 ($((SECONDS - start)) s so far)"

# The data, made by the native generator as every other build makes it.
cmake --preset data -B "$out/host" >/dev/null
cmake --build "$out/host" --target gamedata -j "$jobs" >/dev/null

# The two programs, from the project's own build description.
cmake -S . -B "$out/exe" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DWATCHPOST_SDL2="$sdl2" \
  -DWATCHPOST_TESTS=OFF -DWATCHPOST_BENCH=OFF >/dev/null
cmake --build "$out/exe" -j "$jobs" --target watchpost watchpost-replay

# What a player unpacks: the programs and data\ side by side (the game looks
# for data\ beside itself), a README and the licences of what is linked in.
version=$(sed -n 's/^project(watchpost VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=watchpost-$version-windows-x64
stage=$out/$name
rm -rf "$stage"
mkdir -p "$stage/data" "$stage/licences"
cp "$out/exe/watchpost.exe" "$out/exe/watchpost-replay.exe" "$stage/"
x86_64-w64-mingw32-strip "$stage/"*.exe
cp "$out/host/data/"*.bmp "$out/host/data/"*.wav "$stage/data/"
sed "s/@VERSION@/$version/" cmake/windows-readme.txt | sed 's/$/\r/' >"$stage/README.txt"
# SDL2's zlib licence; the mingw-w64 runtime's notices (winpthreads among
# them) and GCC's runtime library exception, as Debian ships them.
cp "$sdl2/LICENSE.txt" "$stage/licences/SDL2.txt" 2>/dev/null ||
  cp "$(find "$sdl2" -iname 'LICENSE.txt' | head -n 1)" "$stage/licences/SDL2.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licences/mingw-w64-runtime.txt"
cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright "$stage/licences/gcc-runtime.txt"
cp packaging/linux/copyright "$stage/licences/watchpost.txt"
for f in "$stage/licences/"*.txt; do sed -i 's/\r$//; s/$/\r/' "$f"; done
rm -f "$out/$name.zip"
(cd "$out" && zip -q -r -X "$name.zip" "$name")
echo "Zip: $out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) KiB)"

# The installer, per user (no administrator), with a Start-menu entry and an uninstaller.
if command -v makensis >/dev/null 2>&1; then
  makensis -V2 -DVERSION="$version" -DSTAGE="$PWD/$stage" -DOUTFILE="$PWD/$out/$name-setup.exe" \
    cmake/windows-installer.nsi >"$out/nsis.log"
  echo "Installer: $out/$name-setup.exe ($(du -k "$out/$name-setup.exe" | cut -f1) KiB)"
fi
echo "Windows build: $((SECONDS - start)) s"
