#!/usr/bin/env bash
# SDL2 for Windows x64, built once per machine and source version from Debian's own source
# package with mingw-w64 into the cache every clone shares:
# ${XDG_CACHE_HOME:-~/.cache}/watchpost/sdl2-mingw/VERSION/ (scripts/sdl2-cache.bash's stamp,
# lock and partial-folder rules). Run by `bash scripts/provision.sh windows`; the Windows
# platform file (cmake/platforms/windows.cmake) finds it there.
#
# A static library (its Windows video, DirectSound/WASAPI audio and joystick backends), so the
# programs need no DLL but Windows' own; no SDL2main: the game's own main() is the entry point.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash
source scripts/sdl2-cache.bash
sdl2_add_deb_src

work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-sdl2-mingw.XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
toolchain=$PWD/cmake/platforms/windows.cmake
build_sdl2() { # SRC BUILD PREFIX
  # The platform file is the compilers' description; WATCHPOST_SDL2 names the folder being made,
  # so it does not look in the cache for what is being built.
  cmake -S "$1" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DWATCHPOST_SDL2="$3" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$3" -DCMAKE_C_COMPILER_LAUNCHER=ccache -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON >"$work/sdl2-configure.log" || { cat "$work/sdl2-configure.log" >&2; exit 1; }
  cmake --build "$2" -j "$jobs" >"$work/sdl2-build.log" || { tail -n 40 "$work/sdl2-build.log" >&2; exit 1; }
  cmake --install "$2" >/dev/null
}
sdl2_cached mingw "x86_64-w64-mingw32-ar t" "$work"
echo "SDL2 $sdl2_version for Windows: $sdl2"
rm -rf "$work"
