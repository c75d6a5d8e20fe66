#!/usr/bin/env bash
# Proves that scripts/install-deps.sh installs everything the test command's
# legs need, on a minimal Debian 12 (debootstrap's minbase: bash and apt).
#
#   sudo bash scripts/minimal-debian.sh           install-deps.sh, then the configure step of
#                                                 the host, ThreadSanitizer, fuzz and armel legs
#   sudo bash scripts/minimal-debian.sh --whole   then the whole test command (bash scripts/test.sh)
#
# Opt-in: it needs root (debootstrap, chroot, mounts) and a few minutes of
# downloads. The system is made afresh in build-minimal/root from the archive
# this machine's apt uses; downloaded packages are kept in build-minimal/debs.
# The project's files as they stand in this folder are copied into it.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
whole=0
case "${1:-}" in
  --whole) whole=1 ;;
  "") ;;
  *) echo "usage: bash scripts/minimal-debian.sh [--whole]" >&2; exit 2 ;;
esac
if [ "$(id -u)" -ne 0 ]; then
  echo "minimal-debian: needs root (debootstrap, chroot, mounts)" >&2
  exit 77
fi
if ! command -v debootstrap >/dev/null; then
  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi

# The archive this machine's apt uses: the first Debian source it names.
mirror=$(grep -hoE '^URIs: *[^ ]+' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{ print $2 }' | grep -v security | head -n 1)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian

top=$PWD/build-minimal
root=$top/root
mounted=()
cleanup() {
  local m
  for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done
}
trap cleanup EXIT
# A fresh system every time, so nothing a previous run installed hides a gap.
if [ -d "$root" ]; then
  umount -l "$root/proc" "$root/dev" "$root/tmp" 2>/dev/null || true
  rm -rf --one-file-system "$root"
fi
mkdir -p "$top/debs"
echo "minimal-debian: debootstrap --variant=minbase bookworm from $mirror"
debootstrap --variant=minbase --cache-dir="$top/debs" bookworm "$root" "$mirror" >"$top/debootstrap.log" 2>&1 ||
  { tail -n 20 "$top/debootstrap.log" >&2; exit 1; }
booted=$((SECONDS - start))

# The machine's own Debian sources (main, updates, security), and its resolver.
rm -f "$root/etc/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  grep -q 'debian' "$f" || continue
  grep -q 'deb-src' "$f" && continue
  case $f in *.sources) mkdir -p "$root/etc/apt/sources.list.d"; cp "$f" "$root/etc/apt/sources.list.d/" ;; esac
  case $f in */sources.list) cp "$f" "$root/etc/apt/sources.list" ;; esac
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
# And the certificate authorities the machine adds to Debian's (a proxy's, an
# organisation's): ca-certificates takes them in when it is installed, and
# npm's downloads through such a proxy need them.
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi

# The project as it stands here: its tracked files, without any build.
mkdir -p "$root/src/watchpost"
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$root/src/watchpost"

mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
# The machine's /tmp as well: X servers answer on abstract sockets, which a
# chroot shares with the machine, so the tests' virtual X servers must see
# the machine's display locks to pick displays nobody else is using.
mount --bind /tmp "$root/tmp" && mounted+=("$root/tmp")

steps='set -e
cd /src/watchpost
export DEBIAN_FRONTEND=noninteractive
bash scripts/install-deps.sh
echo "minimal-debian: host leg"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DWATCHPOST_SANITIZE=ON >/dev/null
echo "minimal-debian: ThreadSanitizer leg"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWATCHPOST_TSAN=ON -DWATCHPOST_TESTS=OFF -DWATCHPOST_BENCH=OFF >/dev/null
echo "minimal-debian: fuzz leg"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWATCHPOST_FUZZ=ON -DWATCHPOST_TESTS=OFF -DWATCHPOST_BENCH=OFF >/dev/null
echo "minimal-debian: armel leg"
bash scripts/provision.sh armel
cmake --preset armel >/dev/null
echo "minimal-debian: every leg configured"'
[ "$whole" = 1 ] && steps="$steps
bash scripts/test.sh"
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb bash -c "$steps"
echo "minimal-debian: green in $((SECONDS - start)) s (debootstrap $booted s)"
