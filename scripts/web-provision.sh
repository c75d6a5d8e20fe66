#!/usr/bin/env bash
# Makes this machine ready for the web platform (`bash scripts/provision.sh web` runs it): Debian's
# packages, SDL2 built for Emscripten and the page test's playwright-core, both in the cache.
#
# Everything comes from Debian 12's own packages (emscripten, SDL2's source package, Chromium for
# the page test, GoogleTest's source for the suites in WebAssembly) but playwright-core, which
# comes from npm as web/package-lock.json pins it. What is kept goes into the per-machine cache
# ${XDG_CACHE_HOME:-~/.cache}/watchpost/, where cmake/platforms/web.cmake finds it:
#   sdl2-web/VERSION/{lib,include}       SDL2, once per source version (scripts/sdl2-cache.bash)
#   web-node/LOCKHASH/node_modules/      playwright-core, once per lock file
set -euo pipefail
cd "$(dirname "$0")/.."

# npm only when the machine has none (a node from elsewhere brings its own).
web_packages=(emscripten chromium nodejs googletest dpkg-dev)
command -v npm >/dev/null 2>&1 || web_packages+=(npm)
bash scripts/install-deps.sh game "${web_packages[@]}"

cache="${XDG_CACHE_HOME:-$HOME/.cache}/watchpost"
mkdir -p "$cache"

# SDL2 as a static library for Emscripten (its own video and audio backends for the
# browser; no threads), built in a scratch folder of the cache.
source scripts/sdl2-cache.bash
sdl2_add_deb_src
# Debian's emscripten works offline with its cache frozen; its optimiser needs the
# system's node modules.
export NODE_PATH=/usr/share/nodejs
work=$(mktemp -d "$cache/.sdl2-web-work.XXXXXX")
jobs=$(nproc)
build_sdl2() { # SRC BUILD PREFIX
  emcmake cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$3" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON >"$work/sdl2-configure.log"
  cmake --build "$2" -j "$jobs" >"$work/sdl2-build.log"
  cmake --install "$2" >/dev/null
}
sdl2_cached web "emar t" "$work"
rm -rf "$work"
echo "SDL2 $sdl2_version for the web: $sdl2"

# playwright-core for web/e2e.mjs, installed by npm from the lock file into a folder named
# by the lock file's hash (the same name cmake/platforms/web.cmake computes), made aside
# and renamed into place so a cut-short install is never taken for a whole one.
lock_hash=$(sha256sum web/package-lock.json | cut -c1-16)
node_dir="$cache/web-node/$lock_hash"
if [ ! -f "$node_dir/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$cache/web-node"
  partial=$(mktemp -d "$cache/web-node/.partial.XXXXXX")
  cp web/package.json web/package-lock.json "$partial/"
  (cd "$partial" && npm ci --no-audit --no-fund >/dev/null)
  rm -rf "$node_dir"
  mv -T "$partial" "$node_dir"
fi
echo "playwright-core for the page test: $node_dir/node_modules"
