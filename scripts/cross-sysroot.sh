#!/usr/bin/env bash
# Makes a sysroot of Debian's own packages for armel or arm64: downloaded, unpacked, never installed.
#
#   bash scripts/cross-sysroot.sh armel|arm64     (scripts/provision.sh armel|arm64 runs it)
#
# Unpacks SDL 1.2 (sdl12-compat), SDL2 and every library they need at run
# time, GoogleTest and Google Benchmark, for the target, into the per-machine
# cache, ${XDG_CACHE_HOME:-~/.cache}/watchpost/sysroot/ARCH, where the platform
# file (cmake/platforms/ARCH.cmake) finds it; every clone and build folder shares it.
# They are not installed as foreign multiarch packages: Debian 12's armel and
# amd64 versions drift apart and apt then refuses with held packages. Instead
# apt works from a state of its own in sysroot/ARCH-apt beside it (the host's
# package sources, the target as its only architecture, nothing installed),
# resolves the closure as for an empty machine, and downloads it. The list of packages is written last, so a sysroot cut short is
# made again from the start.
set -euo pipefail

arch="${1:?usage: cross-sysroot.sh armel|arm64}"
case "$arch" in
  armel|arm64) ;;
  *) echo "Unknown architecture: $arch (armel or arm64)" >&2; exit 2 ;;
esac
wanted=(libsdl1.2-compat-dev libgtest-dev libbenchmark-dev)

dir="${XDG_CACHE_HOME:-$HOME/.cache}/watchpost/sysroot"
mkdir -p "$dir"
sysroot="$dir/$arch"
stamp="$sysroot/.packages"
if [ -f "$stamp" ] && [ "$(head -n1 "$stamp")" = "${wanted[*]}" ]; then
  exit 0
fi

state="$dir/$arch-apt"
source "$(dirname "$0")/private-apt.bash"
private_apt "$state" "$arch"

echo "Sysroot for $arch: reading the package lists"
apt-get update -qq >"$state/update.log" 2>&1 || { cat "$state/update.log" >&2; exit 1; }
# The resolver's own answer for an empty machine: one version of each package,
# the first of any alternatives.
apt-get install -s -q --no-install-recommends "${wanted[@]}" >"$state/resolve.log"
mapfile -t closure < <(awk '/^Inst /{ gsub(/[()]/, "", $3); print $2 "=" $3 }' "$state/resolve.log")
[ ${#closure[@]} -gt 0 ] || { cat "$state/resolve.log" >&2; exit 1; }

echo "Sysroot for $arch: downloading ${#closure[@]} packages"
(cd "$state/debs" && apt-get download -qq "${closure[@]}")
rm -rf "$sysroot"
mkdir -p "$sysroot"
for deb in "$state/debs"/*.deb; do
  dpkg-deb -x "$deb" "$sysroot"
done
{ echo "${wanted[*]}"; printf '%s\n' "${closure[@]}"; } > "$stamp"
echo "Sysroot for $arch: $sysroot"
