# SDL2 from Debian's source package, built once per machine, version and target into a shared cache.
#
# Sourced by the scripts that provision SDL2 for the builds on it (scripts/web-provision.sh, scripts/sdl2-mingw.sh):
#
#   source scripts/sdl2-cache.bash
#   sdl2_add_deb_src                      # deb-src entries for apt-get source, once
#   build_sdl2() { ...; }                 # SRC BUILD PREFIX: configure, build and install
#   sdl2_cached web "emar t" WORK         # sets sdl2 (the folder) and sdl2_version
#
# The cache is ${XDG_CACHE_HOME:-~/.cache}/watchpost/sdl2-KIND/VERSION/{lib,include},
# shared by every clone. A STAMP written last holds the version and a hash of every
# installed file; a folder whose stamp is missing or does not match (a build cut short,
# a damaged file) is built again, not used. The build goes into a folder of its own and
# is renamed into place, under a lock, so clones never see half of one.

# SDL2's source comes from the archive the binaries come from: a deb-src twin of
# every deb entry, once.
sdl2_add_deb_src() {
  local sudo=()
  if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1; then sudo=(sudo); fi
  if [ -z "$(apt-cache showsrc libsdl2 2>/dev/null)" ]; then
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
}

sdl2_hash() { # folder: one hash of every file under lib/ and include/, names included
  (cd "$1" && find lib include -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1)
}
sdl2_whole() { # folder: true when the stamp matches what the folder holds
  [ -f "$1/STAMP" ] && [ -f "$1/lib/libSDL2.a" ] && [ -d "$1/include" ] &&
    [ "$(cat "$1/STAMP")" = "$sdl2_version $(sdl2_hash "$1")" ]
}
sdl2_stamp() { echo "$sdl2_version $(sdl2_hash "$1")" >"$1/STAMP.new" && mv "$1/STAMP.new" "$1/STAMP"; }

# KIND ARCHIVE_CHECK WORK: makes sure the cache holds SDL2 for KIND, building it
# with build_sdl2 SRC BUILD PREFIX (the caller's) in WORK when it does not.
# ARCHIVE_CHECK lists an archive's members (emar t, ar t) to accept a folder
# made by hand before the stamp existed. Sets sdl2 and sdl2_version.
sdl2_cached() {
  local kind=$1 archive_check=$2 work=$3
  sdl2_version=$(apt-cache showsrc libsdl2 | awk '/^Version:/ { print $2; exit }')
  local cache="${XDG_CACHE_HOME:-$HOME/.cache}/watchpost/sdl2-$kind"
  sdl2=$cache/$sdl2_version
  mkdir -p "$cache"
  exec 9>"$cache/.lock"
  flock 9
  if ! sdl2_whole "$sdl2"; then
    # A folder made by hand before the stamp existed (its maker leaves READY
    # beside it when done) is kept when its library reads as a whole archive
    # and its headers are there; then it gets its stamp.
    if [ -f "$cache/READY" ] && [ -d "$sdl2" ] && [ ! -f "$sdl2/STAMP" ] && [ -f "$sdl2/include/SDL2/SDL.h" ] &&
       $archive_check "$sdl2/lib/libSDL2.a" >/dev/null 2>&1; then
      echo "SDL2 $sdl2_version ($kind): stamping the cache made before ($sdl2)"
      sdl2_stamp "$sdl2"
    else
      echo "Building SDL2 $sdl2_version ($kind) into $sdl2 (once per machine; some minutes)"
      # Left by a build that was cut short; nobody else builds while we hold the lock.
      rm -rf "$cache"/.partial.*
      sdl2_partial=$(mktemp -d "$cache/.partial.XXXXXX")
      trap 'rm -rf "$sdl2_partial"' EXIT
      rm -rf "$work/sdl2-src" "$work/sdl2-build"
      mkdir -p "$work/sdl2-src"
      (cd "$work/sdl2-src" && apt-get source -q "libsdl2=$sdl2_version" >/dev/null)
      local src
      src=$(find "$work/sdl2-src" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1)
      build_sdl2 "$src" "$work/sdl2-build" "$sdl2_partial"
      sdl2_stamp "$sdl2_partial"
      rm -rf "$sdl2" "$work/sdl2-src" "$work/sdl2-build"
      mv -T "$sdl2_partial" "$sdl2"
      trap - EXIT
      sdl2_whole "$sdl2" || { echo "SDL2 ($kind): the cache at $sdl2 does not check out" >&2; exit 1; }
    fi
  fi
  exec 9>&-
}
