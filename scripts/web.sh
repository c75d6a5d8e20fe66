#!/usr/bin/env bash
# Builds the game for web browsers (WebAssembly) into build-web/site/; --serve then serves it.
#
#   bash scripts/web.sh           installs what is missing, builds SDL2 for the web once per
#                                 machine (kept in ~/.cache/watchpost/sdl2-web/), the game and its data
#   bash scripts/web.sh --serve   the same, then serves the site on http://localhost:PORT/
#                                 (WATCHPOST_WEB_PORT, default 8016) until interrupted
#
# Everything comes from Debian 12's own packages: emscripten, SDL2's source package and
# Chromium for the end-to-end test (web/e2e.mjs); playwright-core comes from npm into
# web/node_modules/. The game's data is made by the native data generator, so it is the
# desktop build's byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash
start=$SECONDS

serve=0
case "${1:-}" in
  --serve) serve=1 ;;
  "") ;;
  *) echo "usage: bash scripts/web.sh [--serve]" >&2; exit 2 ;;
esac
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
out=build-web

# The native build's needs (the data generator), then the web's own; npm
# only when the machine has none (a node from elsewhere brings its own);
# GoogleTest's source for the suites in WebAssembly (web-test.sh).
web_packages=(emscripten dpkg-dev chromium nodejs googletest)
command -v npm >/dev/null 2>&1 || web_packages+=(npm)
bash scripts/install-deps.sh game "${web_packages[@]}"

# playwright-core for the end-to-end test (web/e2e.mjs), from npm as the lock file pins it.
if [ ! -d web/node_modules/playwright-core ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund >/dev/null)
fi

source scripts/sdl2-cache.bash
sdl2_add_deb_src

# Debian's emscripten works offline with its cache frozen; its optimiser needs
# the system's node modules.
export NODE_PATH=/usr/share/nodejs

# SDL2, built once per machine and source version as a static library for
# Emscripten (its own video and audio backends for the browser; no threads),
# in the cache every clone shares (scripts/sdl2-cache.bash):
# ${XDG_CACHE_HOME:-~/.cache}/watchpost/sdl2-web/VERSION/{lib,include}.
build_sdl2() { # SRC BUILD PREFIX
  emcmake cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$3" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON >"$out/sdl2-configure.log"
  cmake --build "$2" -j "$jobs" >"$out/sdl2-build.log"
  cmake --install "$2" >/dev/null
}
sdl2_cached web "emar t" "$out"
echo "SDL2 $sdl2_version for the web: $sdl2 ($((SECONDS - start)) s so far)"

# The data, made by the native generator as every other build makes it.
cmake --preset data -B "$out/host" >/dev/null
cmake --build "$out/host" --target gamedata -j "$jobs" >/dev/null
rm -rf "$out/data"
mkdir -p "$out/data/data"
cp "$out/host/data/"*.bmp "$out/host/data/"*.wav "$out/data/data/"
rm -f "$out/data/data/icon.bmp" # a window icon; the page has its own

# The game for browsers and the headless runner for node.
# The project's one build description, configured for Emscripten.
# A folder configured from web/'s own description (before the web build joined the
# project's) cannot be configured from the top; it starts again.
if grep -q '^CMAKE_HOME_DIRECTORY:INTERNAL=.*/web$' "$out/wasm/CMakeCache.txt" 2>/dev/null; then rm -rf "$out/wasm"; fi
emcmake cmake --preset web -DWATCHPOST_SDL2="$sdl2" -DWATCHPOST_WEB_DATA="$PWD/$out/data" >/dev/null
cmake --build "$out/wasm" -j "$jobs"

site=$out/site
rm -rf "$site"
mkdir -p "$site"
cp "$out/wasm/watchpost.js" "$out/wasm/watchpost.wasm" "$out/wasm/watchpost.data" "$site/"
cp web/index.html web/page.js web/page.css web/manifest.webmanifest "$site/"
cp "$out/host/data/icon-32.png" "$site/favicon.png"
# The app's icons for an installed game, as the data generator draws them.
mkdir -p "$site/icons"
cp "$out/host/data/"icon-*.png "$site/icons/"
# Last: the offline copy's service worker, its cache named by the game's
# version and a hash of every other file of the site.
version=$(cat "$out/wasm/version.txt")
build=$(node web/stamp-site.mjs "$site" "$version")
size=$(find "$site" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.1f MB", s / 1e6 }')
gz=$(find "$site" -type f | while read -r f; do gzip -9c "$f" | wc -c; done | awk '{ s += $1 } END { printf "%.1f MB", s / 1e6 }')
echo "Site: $site/ ($size, $gz gzipped; build $build; $((SECONDS - start)) s)"

if [ $serve -eq 1 ]; then
  exec node web/serve.mjs "$site" "${WATCHPOST_WEB_PORT:-8016}"
fi
