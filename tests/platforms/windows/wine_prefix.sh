#!/usr/bin/env bash
# The throwaway wine prefix of the Windows tests (a CTest fixture): `make` starts one in an
# empty folder with wineboot (quiet, no desktop integration, no Mono or Gecko prompts: the
# test's WINEDEBUG and WINEDLLOVERRIDES), `remove` ends its wineserver and deletes it.
#
#   wine_prefix.sh make|remove WINE PREFIX [X_STATE]
#
# With X_STATE (the folder of xvfb.sh), the prefix is made on that X server: the desktop
# process wineboot starts serves every window the programs make, so it must have the display.
set -uo pipefail
action=$1 wine=$2 prefix=$3 x_state=${4:-}
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
export WINEPREFIX=$prefix
case $action in
  make)
    if [ -n "$x_state" ]; then
      DISPLAY=$(cat "$x_state/display") || { echo "no X server in $x_state" >&2; exit 1; }
      export DISPLAY
    fi
    # A server left from an earlier run must be gone before the folder is made again: the new
    # folder may get the old one's inode, by which wine finds a prefix's server, and a client
    # of a server that is ending fails at once.
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w 2>/dev/null
    rm -rf "$prefix"
    mkdir -p "$(dirname "$prefix")"
    start=$SECONDS
    "$wine" wineboot -i >/dev/null 2>&1 || { echo "wineboot -i failed" >&2; exit 1; }
    # wineboot returns while the prefix is still being written: wait for its server to end.
    "$wineserver" -w
    [ -f "$prefix/system.reg" ] || { echo "wineboot made no prefix in $prefix" >&2; exit 1; }
    if [ -z "$x_state" ]; then
      # One server for the fixture's whole life, kept until the prefix is removed: no test
      # starts a program as another's server is ending. (The window test's prefix goes on
      # as wine goes by itself: each game there is the only program of its server.)
      "$wineserver" -p </dev/null >/dev/null 2>&1 || { echo "wineserver -p failed" >&2; exit 1; }
      # Without a display: wine's null graphics driver (windows that show nowhere, as SDL's
      # helper window), and a desktop that stays, as a player's does. Left alone, wine closes
      # the desktop a moment after the last program ends, and a program started as it closes
      # finds no desktop ("Unable to create Helper Window"). One program that never ends
      # (Notepad, on no display) keeps it until the prefix is removed.
      "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 ||
        { echo "could not choose the null graphics driver" >&2; exit 1; }
      setsid "$wine" notepad.exe </dev/null >"$prefix.keeper.log" 2>&1 &
      keeper=$!
      sleep 2
      kill -0 "$keeper" 2>/dev/null || { echo "the desktop's keeper ended: $(cat "$prefix.keeper.log")" >&2; exit 1; }
    fi
    echo "wine prefix $prefix made in $((SECONDS - start)) s ($("$wine" --version 2>/dev/null))"
    ;;
  remove)
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w 2>/dev/null
    rm -rf "$prefix" "$prefix.keeper.log"
    ;;
  *) echo "usage: wine_prefix.sh make|remove WINE PREFIX [X_STATE]" >&2; exit 2 ;;
esac
