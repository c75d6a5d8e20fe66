#!/usr/bin/env bash
# The game's resources as Windows reads them, under wine (resource_report.exe): its manifest
# makes it aware of each monitor's DPI (dpiAware true/pm, dpiAwareness PerMonitorV2 then
# PerMonitor), and its icon, the one Explorer shows, holds every size the desktops get
# (each a 32-bit image Windows makes an icon of).
#
#   resources.sh WINE REPORT.exe GAME.exe SIZE...
set -uo pipefail
wine=$1 report=$2 game=$3
shift 3
fail() { echo "$*" >&2; exit 1; }
out=$("$wine" "$report" "$game" 2>&1 | tr -d '\r') || fail "resource_report.exe $(basename "$game"): $out"
grep -qx 'dpiAware true/pm' <<<"$out" || fail "the manifest's dpiAware is not true/pm: $out"
grep -qx 'dpiAwareness PerMonitorV2,PerMonitor' <<<"$out" || fail "the manifest's dpiAwareness is not PerMonitorV2,PerMonitor: $out"
grep -qx 'icons [1-9][0-9]*' <<<"$out" || fail "Explorer finds no icon in $(basename "$game"): $out"
want=$(for size in "$@"; do echo "icon ${size}x$size 32 bits"; done)
got=$(sed -n 's/^\(icon [0-9]*x[0-9]* [0-9]* bits\) .*/\1/p' <<<"$out")
[ "$got" = "$want" ] || fail "the icon's images are not the desktop sizes:
$(diff <(echo "$want") <(echo "$got"))"
echo "$(basename "$game"): DPI aware per monitor (true/pm; PerMonitorV2,PerMonitor), an icon of $# sizes ($*)"
