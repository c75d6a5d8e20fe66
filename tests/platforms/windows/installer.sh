#!/usr/bin/env bash
# The installer as a player runs it, silently (setup.exe /S), under wine: CPack makes it from
# the build's rules into a folder of this test's own, it installs for this user alone into
# %LOCALAPPDATA%\Programs\Watchpost the very files of the folder players unpack, with a
# Start-menu entry and an "Apps" entry of this version whose icon is the installed game's;
# the installer and the uninstaller it wrote carry the game's icon (read as Windows reads it,
# by resource_report.exe); the uninstaller (/S) takes all of it away again.
#
#   installer.sh CPACK BUILD WORK WINE INSTALLED_TREE VERSION REPORT.exe
set -uo pipefail
cpack=$1 build=$2 work=$3 wine=$4 tree=$5 version=$6 report=$7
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

# The icons' images of a program, as Windows reads them.
icons_of() { "$wine" "$report" --icons "$1" 2>&1 | tr -d '\r' | grep '^icon '; }
game_icons=$(icons_of "$tree/watchpost.exe")
[ -n "$game_icons" ] || fail "the game has no icon: $("$wine" "$report" --icons "$tree/watchpost.exe" 2>&1)"
winpath() { sed "s|^$WINEPREFIX/drive_c|C:|; s|/|\\\\|g" <<<"$1"; }
display_icon=$("$wine" reg query "$key" /v DisplayIcon 2>/dev/null | tr -d '\r' | sed -n 's/^ *DisplayIcon *REG_SZ *//p')
[ "$display_icon" = "$(winpath "$installed/watchpost.exe"),0" ] ||
  fail "the Apps entry's icon is '$display_icon', not the installed game's first icon"
for program in "$setup" "$installed/uninstall.exe"; do
  [ "$(icons_of "$program")" = "$game_icons" ] || fail "$(basename "$program") does not carry the game's icon:
$(diff <(echo "$game_icons") <(icons_of "$program"))"
done

uninstaller=$(winpath "$installed/uninstall.exe")
"$wine" "$uninstaller" /S || fail "uninstall.exe /S: status $?"
# The uninstaller runs on from a copy of itself: wait for it to finish.
for _ in $(seq 1 300); do
  [ -e "$installed" ] || [ -e "$menu" ] || break
  sleep 0.1
done
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | head -n 5 | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu entry"
"$wine" reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left the Apps entry"
echo "setup.exe /S installed the zip's files with a Start-menu and an Apps entry; the game's icon ($(wc -l <<<"$game_icons") sizes) is the entry's, the installer's and the uninstaller's; uninstall.exe /S removed them"
