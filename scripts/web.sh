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

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo=(sudo); fi
fi
export DEBIAN_FRONTEND=noninteractive

# The native build's needs (the data generator), then the web's own.
bash scripts/install-deps.sh game
missing=()
for p in emscripten dpkg-dev chromium nodejs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# playwright-core for the end-to-end test (web/e2e.mjs), from npm as the lock file pins it.
if [ ! -d web/node_modules/playwright-core ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund >/dev/null)
fi

# SDL2's source comes from the archive the binaries come from: a deb-src twin of
# every deb entry, once.
if ! apt-cache showsrc libsdl2 >/dev/null 2>&1 || [ -z "$(apt-cache showsrc libsdl2 2>/dev/null)" ]; then
  echo "Adding deb-src entries for apt-get source"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo[@]}" tee /etc/apt/sources.list.d/watchpost-deb-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo[@]}" tee /etc/apt/sources.list.d/watchpost-deb-src.list >/dev/null
  fi
  "${sudo[@]}" apt-get update -q
fi

# Debian's emscripten works offline with its cache frozen; its optimiser needs
# the system's node modules.
export NODE_PATH=/usr/share/nodejs

# SDL2, built once per machine and source version as a static library for
# Emscripten (its own video and audio backends for the browser; no threads),
# in a cache outside the clone that every clone shares:
# ${XDG_CACHE_HOME:-~/.cache}/watchpost/sdl2-web/VERSION/{lib,include}.
# A STAMP written last holds the version and a hash of every installed file;
# a folder whose stamp is missing or does not match (a build cut short, a
# damaged file) is built again, not used. The build goes into a folder of
# its own and is renamed into place, under a lock, so clones never see half.
sdl2_version=$(apt-cache showsrc libsdl2 | awk '/^Version:/ { print $2; exit }')
sdl2_cache="${XDG_CACHE_HOME:-$HOME/.cache}/watchpost/sdl2-web"
sdl2=$sdl2_cache/$sdl2_version
sdl2_hash() { # folder: one hash of every file under lib/ and include/, names included
  (cd "$1" && find lib include -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1)
}
sdl2_whole() { # folder: true when the stamp matches what the folder holds
  [ -f "$1/STAMP" ] && [ -f "$1/lib/libSDL2.a" ] && [ -d "$1/include" ] &&
    [ "$(cat "$1/STAMP")" = "$sdl2_version $(sdl2_hash "$1")" ]
}
sdl2_stamp() { echo "$sdl2_version $(sdl2_hash "$1")" >"$1/STAMP.new" && mv "$1/STAMP.new" "$1/STAMP"; }
mkdir -p "$sdl2_cache"
exec 9>"$sdl2_cache/.lock"
flock 9
if ! sdl2_whole "$sdl2"; then
  # A folder made by hand before the stamp existed (its maker leaves READY
  # beside it when done) is kept when its library reads as a whole archive
  # and its headers are there; then it gets its stamp.
  if [ -f "$sdl2_cache/READY" ] && [ -d "$sdl2" ] && [ ! -f "$sdl2/STAMP" ] && [ -f "$sdl2/include/SDL2/SDL.h" ] &&
     emar t "$sdl2/lib/libSDL2.a" >/dev/null 2>&1; then
    echo "SDL2 $sdl2_version for the web: stamping the cache made before ($sdl2)"
    sdl2_stamp "$sdl2"
  else
    echo "Building SDL2 $sdl2_version for the web into $sdl2 (once per machine; some minutes)"
    # Left by a build that was cut short; nobody else builds while we hold the lock.
    rm -rf "$sdl2_cache"/.partial.*
    partial=$(mktemp -d "$sdl2_cache/.partial.XXXXXX")
    trap 'rm -rf "$partial"' EXIT
    rm -rf "$out/sdl2-src" "$out/sdl2-build"
    mkdir -p "$out/sdl2-src"
    (cd "$out/sdl2-src" && apt-get source -q "libsdl2=$sdl2_version" >/dev/null)
    src=$(find "$out/sdl2-src" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1)
    emcmake cmake -S "$src" -B "$out/sdl2-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$partial" \
      -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON >"$out/sdl2-configure.log"
    cmake --build "$out/sdl2-build" -j "$jobs" >"$out/sdl2-build.log"
    cmake --install "$out/sdl2-build" >/dev/null
    sdl2_stamp "$partial"
    rm -rf "$sdl2" "$out/sdl2-src" "$out/sdl2-build"
    mv -T "$partial" "$sdl2"
    trap - EXIT
    sdl2_whole "$sdl2" || { echo "SDL2 for the web: the cache at $sdl2 does not check out" >&2; exit 1; }
  fi
fi
exec 9>&-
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
