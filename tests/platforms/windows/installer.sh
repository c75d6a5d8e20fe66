#!/usr/bin/env bash
# The installer as a player runs it, silently (setup.exe /S), under wine: CPack makes it from
# the build's rules into a folder of this test's own, it installs for this user alone into
# %LOCALAPPDATA%\Programs\Watchpost the very files of the folder players unpack, with a
# Start-menu entry and an "Apps" entry of this version; its uninstaller (/S) takes all of it
# away again.
#
#   installer.sh CPACK BUILD WORK WINE INSTALLED_TREE VERSION
set -uo pipefail
cpack=$1 build=$2 work=$3 wine=$4 tree=$5 version=$6
fail() { echo "$*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work" || exit 1
"$cpack" --config "$build/CPackConfig.cmake" -G NSIS -B "$work" >"$work/cpack.log" 2>&1 ||
  fail "cpack -G NSIS failed: $(tail -n 5 "$work/cpack.log")"
setup=$work/watchpost-$version-windows-x64-setup.exe
[ -f "$setup" ] || fail "no $(basename "$setup"): $(ls "$work")"

users=$WINEPREFIX/drive_c/users
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Watchpost'
"$wine" "$setup" /S || fail "setup.exe /S: status $?"
installed=$(find "$users" -maxdepth 5 -type d -path '*/AppData/Local/Programs/Watchpost' | head -n 1)
[ -n "$installed" ] || fail "nothing installed under %LOCALAPPDATA%\\Programs"
diff -r -x uninstall.exe "$tree" "$installed" >"$work/diff" || fail "installed files differ from the zip's: $(head "$work/diff")"
[ -f "$installed/uninstall.exe" ] || fail "no uninstaller"
menu=$(find "$users" -path '*/Start Menu/Programs/Watchpost/Watchpost.lnk' | head -n 1)
[ -n "$menu" ] || fail "no Start-menu entry"
"$wine" reg query "$key" /v DisplayVersion 2>/dev/null | tr -d '\r' | grep -q "REG_SZ *$version$" ||
  fail "no Apps entry for version $version"

uninstaller=$(sed "s|^$WINEPREFIX/drive_c|C:|; s|/|\\\\|g" <<<"$installed/uninstall.exe")
"$wine" "$uninstaller" /S || fail "uninstall.exe /S: status $?"
# The uninstaller runs on from a copy of itself: wait for it to finish.
for _ in $(seq 1 300); do
  [ -e "$installed" ] || [ -e "$menu" ] || break
  sleep 0.1
done
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | head -n 5 | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu entry"
"$wine" reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left the Apps entry"
echo "setup.exe /S installed the zip's files with a Start-menu and an Apps entry; uninstall.exe /S removed them"
