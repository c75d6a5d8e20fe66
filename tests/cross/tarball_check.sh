#!/usr/bin/env bash
# The ARM tarball as a handheld owner gets it: `scripts/package.sh ARCH` makes
# watchpost-VERSION-Linux-ARCH.tar.gz; every program in it is an executable
# for that ARM (armel: 32-bit, soft-float EABI; arm64: AArch64); unpacked,
# its folder runs `./watchpost --version` and replays a committed journal to
# its committed lines under qemu-user, from the folder itself.
#
#   bash tests/cross/tarball_check.sh armel|arm64
#
# scripts/cross-test.sh runs it after the unit tests (the armel leg of
# scripts/test.sh among them).
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source_dir=$PWD
arch="${1:?usage: tarball_check.sh armel|arm64}"
case "$arch" in
  armel) qemu='qemu-arm'; file_kind='ELF 32-bit LSB .*ARM, EABI5'; abi_flag='soft-float ABI' ;;
  arm64) qemu='qemu-aarch64'; file_kind='ELF 64-bit LSB .*ARM aarch64'; abi_flag='' ;;
  *) echo "Unknown architecture: $arch (armel or arm64)" >&2; exit 2 ;;
esac
say() { echo "tarball $arch [${SECONDS}s]: $*"; }
failures=0
fail() {
  echo "tarball $arch: FAIL: $*" >&2
  failures=$((failures + 1))
}
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-tarball.XXXXXX")
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^project(watchpost VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tarball="build-packages/watchpost-$version-Linux-$arch.tar.gz"
rm -f "$tarball"
bash scripts/package.sh "$arch" >"$work/package.log" 2>&1 || { tail -n 20 "$work/package.log" >&2; fail "scripts/package.sh $arch failed"; exit 1; }
[ -f "$tarball" ] || { fail "no $tarball: $(ls build-packages)"; exit 1; }
say "$tarball, $(stat -c %s "$tarball") bytes"

tar -xzf "$tarball" -C "$work"
folder="$work/watchpost-$version-Linux-$arch"
[ -d "$folder" ] || { fail "the tarball holds no folder watchpost-$version-Linux-$arch"; exit 1; }
for program in watchpost watchpost-replay watchpost-mapcheck watchpost-datagen watchpost-contactsheet; do
  [ -x "$folder/$program" ] || { fail "$program is not in the tarball"; continue; }
  kind=$(file -b "$folder/$program")
  grep -Eq "$file_kind" <<<"$kind" || fail "$program is not an $arch executable: $kind"
  if [ -n "$abi_flag" ]; then
    readelf -h "$folder/$program" | grep -q "$abi_flag" || fail "$program is not built for the $abi_flag: $(readelf -h "$folder/$program" | grep Flags)"
  fi
done
say "every program is an $arch executable${abi_flag:+ ($abi_flag)}"
# What a distribution or a port collection needs to ship it: the licence and
# the AppStream record.
for f in LICENSE README.md org.example.watchpost.metainfo.xml; do
  [ -s "$folder/$f" ] || fail "$f is not in the tarball"
done
grep -q '^MIT License' "$folder/LICENSE" || fail "the tarball's LICENSE is not the MIT licence"

sysroot="$source_dir/build-$arch-release/sysroot"
cd "$folder" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
got=$("$qemu" -L "$sysroot" ./watchpost --version 2>&1)
[ "$got" = "watchpost $version" ] || fail "./watchpost --version says '$got'"
journal=catch
"$qemu" -L "$sysroot" ./watchpost-replay "$source_dir/tests/journals/$journal.wpj" --lines "$work/$journal.lines" >/dev/null 2>"$work/replay.err" ||
  fail "./watchpost-replay $journal.wpj failed: $(cat "$work/replay.err")"
cmp -s "$work/$journal.lines" "$source_dir/tests/journals/$journal.lines" ||
  fail "./watchpost-replay $journal.wpj did not give the committed lines"
say "from its own folder under $qemu: '$got', and $journal.wpj replays to its $(wc -l <"$work/$journal.lines") committed lines"
[ "$failures" = 0 ]
