#!/usr/bin/env bash
# The folder the zip and the installer hold, as `cmake --install --strip` lays it out (CPack
# installs the same rules the same way), checked as a player gets it: exactly the two
# programs, stripped, data\ with the native generator's files, README.txt and licences\ in
# CRLF; and watchpost.exe --version started from another folder under wine, finding nothing
# it needs missing. The tree stays for the tests that run the installed game.
#
#   install_tree.sh CMAKE BUILD TREE WINE NM OBJDUMP HOST_DATA VERSION
set -uo pipefail
cmake=$1 build=$2 tree=$3 wine=$4 nm=$5 objdump=$6 host_data=$7 version=$8
fail() { echo "$*" >&2; exit 1; }
rm -rf "$tree"
"$cmake" --install "$build" --prefix "$tree" --strip >"$tree.log" 2>&1 || fail "cmake --install failed: $(tail -n 5 "$tree.log")"

want=$(printf '%s\n' README.txt watchpost.exe watchpost-replay.exe \
  data/{aimap.bmp,camera_in.wav,camera_out.wav,charseq.bmp,citee2.bmp,font4x6.bmp,icon.bmp,logoscreen.bmp,twang.wav} \
  licences/{SDL2.txt,gcc-runtime.txt,mingw-w64-runtime.txt,watchpost.txt} | LC_ALL=C sort)
got=$(cd "$tree" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$want" ] || fail "the folder holds other files than a player's:
$(diff <(echo "$want") <(echo "$got"))"

for file in "$tree"/data/*; do
  cmp -s "$file" "$host_data/data/$(basename "$file")" || fail "data/$(basename "$file") is not the native generator's"
done
# Notepad's line ends: a CR before every LF, and no line without.
for file in "$tree"/README.txt "$tree"/licences/*.txt; do
  [ -s "$file" ] || fail "${file#"$tree"/} is empty"
  if grep -qv $'\r$' "$file"; then fail "${file#"$tree"/} has lines without CR LF"; fi
done
head -n 1 "$tree/README.txt" | grep -q "^Watchpost $version for Windows" || fail "README.txt does not name version $version"
for program in watchpost watchpost-replay; do
  "$objdump" -h "$tree/$program.exe" | grep -q '\.debug' && fail "$program.exe is not stripped: it has debug sections"
  [ -z "$("$nm" "$tree/$program.exe" 2>/dev/null)" ] || fail "$program.exe is not stripped: it has a symbol table"
  out=$(cd "$(dirname "$tree")" && "$wine" "$tree/$program.exe" --version 2>&1 | tr -d '\r'; echo "status ${PIPESTATUS[0]}")
  [ "${out##*status }" = 0 ] && grep -q "$version" <<<"$out" || fail "installed $program.exe --version: $out"
done
echo "the installed folder: $(wc -l <<<"$got") files as a player's, CRLF texts, stripped programs that start under wine"
