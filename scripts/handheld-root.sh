#!/usr/bin/env bash
# Makes (once per machine) a root of Debian 11's C library and SDL2 for one architecture, for the handheld build.
#
#   bash scripts/handheld-root.sh arm64|armhf|amd64     # prints the root's folder
#
# The handhelds' firmwares carry old C libraries (glibc 2.30 and 2.31 are
# common), so the port folder's programs are linked against Debian 11's
# glibc 2.31 and SDL2 2.0.14 rather than the build machine's. The packages are
# downloaded with an apt state of our own that reads Debian 11's archive (the
# machine's apt, pointed at Debian 12, is neither read nor changed), and
# unpacked with dpkg-deb, never installed. Their absolute symbolic links are
# made relative, so that they point inside the root, wherever it is.
#
# The root is ${XDG_CACHE_HOME:-~/.cache}/watchpost/handheld-root/ARCH, shared
# by every clone. Its STAMP, written last, holds the package list and a hash of
# the root's file names; a root without a matching STAMP is made again.
set -euo pipefail

arch="${1:?usage: handheld-root.sh arm64|armhf|amd64}"
case "$arch" in
  arm64) triplet=aarch64-linux-gnu ;;
  armhf) triplet=arm-linux-gnueabihf ;;
  amd64) triplet=x86_64-linux-gnu ;;
  *) echo "Unknown architecture: $arch (arm64, armhf or amd64)" >&2; exit 2 ;;
esac
# The C library's headers and libraries, and SDL2's run-time closure; SDL2's
# headers come from libsdl2-dev alone (its -dev dependencies are not needed to
# link against the shared library).
closure_of=(libc6-dev libsdl2-2.0-0)
alone=(libsdl2-dev)
suite=bullseye
mirror="${WATCHPOST_DEBIAN11_MIRROR:-http://deb.debian.org/debian}"

cache="${XDG_CACHE_HOME:-$HOME/.cache}/watchpost/handheld-root"
root="$cache/$arch"
want="$suite ${closure_of[*]} + ${alone[*]}"
root_hash() { (cd "$1" && find . -path ./STAMP -prune -o -print | LC_ALL=C sort | sha256sum | cut -d' ' -f1); }
whole() { [ -f "$1/STAMP" ] && [ "$(head -n1 "$1/STAMP")" = "$want" ] &&
  [ "$(sed -n 2p "$1/STAMP")" = "$(root_hash "$1")" ] && [ -f "$1/usr/include/SDL2/SDL.h" ]; }

mkdir -p "$cache"
exec 9>"$cache/.lock-$arch"
flock 9
if whole "$root"; then
  echo "$root"
  exit 0
fi

echo "Debian 11 root for $arch: making it in $root (once per machine)" >&2
work="$cache/.work-$arch"
rm -rf "$work"
state="$work/apt"
source "$(dirname "$0")/private-apt.bash"
# Debian 11's archive key is in Debian 12's keyring (debian-archive-keyring).
private_apt "$state" "$arch" "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main"

apt-get update -qq >"$work/update.log" 2>&1 || { cat "$work/update.log" >&2; exit 1; }
# The resolver's own answer for an empty machine: one version of each package.
apt-get install -s -q --no-install-recommends "${closure_of[@]}" >"$work/resolve.log"
mapfile -t closure < <(awk '/^Inst /{ gsub(/[()]/, "", $3); print $2 "=" $3 }' "$work/resolve.log")
[ ${#closure[@]} -gt 0 ] || { cat "$work/resolve.log" >&2; exit 1; }
echo "Debian 11 root for $arch: downloading $(( ${#closure[@]} + ${#alone[@]} )) packages" >&2
(cd "$state/debs" && apt-get download -qq "${closure[@]}" "${alone[@]}")

partial="$work/root"
mkdir -p "$partial"
for deb in "$state/debs"/*.deb; do
  dpkg-deb -x "$deb" "$partial"
done
# Absolute links (libc.so.6 -> /lib/..., the dynamic loader's) made relative
# to the link's own folder, so they resolve inside the root.
while IFS= read -r -d '' link; do
  target=$(readlink "$link")
  case "$target" in
    /*) ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$partial$target")" "$link" ;;
  esac
done < <(find "$partial" -type l -print0)
# ld reads libc.so's and libm.so's linker scripts; --sysroot prefixes their
# absolute paths with the root, so they stay as they are.
{ echo "$want"; root_hash "$partial"; printf '%s\n' "${closure[@]}" "${alone[@]}"; } > "$partial/STAMP"
rm -rf "$root"
mv -T "$partial" "$root"
rm -rf "$work"
whole "$root" || { echo "Debian 11 root for $arch: $root does not check out" >&2; exit 1; }
echo "$root"
