#!/usr/bin/env bash
# The windowed game's standard output and error where a player or a tool looks for them, under
# wine. console_parent.exe stands in for a command prompt: a console of its own, the game
# started with no standard handles (as a prompt starts a windowed program without
# redirection), or with its output sent to a file; the console's text comes back.
#
#   console.sh WINE CONSOLE_PARENT.exe GAME.exe VERSION WORK CASE
#
#   version      watchpost --version at a prompt: the version on the console, status 0
#   complaint    watchpost --no-such-option: the complaint and the usage line on the console, status 2
#   serial       watchpost (dummy video): the serial line on the console
#   to_file      watchpost --version >FILE: the version in the file, nothing on the console
#   split        watchpost --no-such-option >FILE: the complaint on the console, the file empty
#   pipe         watchpost (dummy video) | ...: the serial line is the pipe's first line
#
# GAME.exe is the installed game, data\ beside it.
set -uo pipefail
wine=$1 parent=$2 game=$3 version=$4 work=$5 case=$6
fail() { echo "$case: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work" || exit 1
serial='If you can read this then your Serial Cable is working!'
complaint='watchpost: unknown option --no-such-option'
winpath() { sed 's|/|\\|g; s|^|Z:|' <<<"$1"; }
file=$work/output.txt

# console_parent.exe's report, less CRs: the console's lines, then "status N".
on_console() {
  "$wine" "$parent" "$@" 2>"$work/parent.err" | tr -d '\r' >"$work/console.txt"
  local status=${PIPESTATUS[0]}
  [ "$status" = 0 ] || fail "console_parent.exe: status $status: $(cat "$work/parent.err" "$work/console.txt")"
  console=$(cat "$work/console.txt")
}
# The console (or file) holds the line, whole.
holds() { grep -qxF -- "$2" <<<"$1"; }

case $case in
  version)
    on_console "$game" --version
    holds "$console" "watchpost $version" || fail "no version on the console: $console"
    holds "$console" "status 0" || fail "not status 0: $console"
    ;;
  complaint)
    on_console "$game" --no-such-option
    holds "$console" "$complaint" || fail "no complaint on the console: $console"
    grep -q '^usage: watchpost ' <<<"$console" || fail "no usage line on the console: $console"
    holds "$console" "status 2" || fail "not status 2: $console"
    ;;
  serial)
    SDL_VIDEODRIVER=dummy on_console --until "$serial" "$game"
    holds "$console" "$serial" || fail "no serial line on the console: $console"
    ;;
  to_file)
    on_console --stdout "$(winpath "$file")" "$game" --version
    [ "$(tr -d '\r' <"$file")" = "watchpost $version" ] || fail "the file holds: $(cat "$file")"
    [ "$console" = "status 0" ] || fail "the console holds more than the status: $console"
    ;;
  split)
    on_console --stdout "$(winpath "$file")" "$game" --no-such-option
    [ ! -s "$file" ] || fail "the file is not empty: $(cat "$file")"
    holds "$console" "$complaint" || fail "no complaint on the console: $console"
    holds "$console" "status 2" || fail "not status 2: $console"
    ;;
  pipe)
    # The sound device wine finds or not is its own matter: no driver named.
    unset SDL_AUDIODRIVER
    fifo=$work/out.fifo
    mkfifo "$fifo" || exit 1
    SDL_VIDEODRIVER=dummy "$wine" "$game" >"$fifo" 2>"$work/game.err" &
    pid=$!
    exec 3<"$fifo"
    first=""
    IFS= read -r -t 60 first <&3
    first=${first%$'\r'}
    # A windowed program has no console to take a Ctrl-C from, and on the dummy driver no
    # window to close: it is ended.
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exec 3<&-
    [ "$first" = "$serial" ] || fail "the pipe's first line is not the serial line: '$first' ($(tail -n 3 "$work/game.err"))"
    console=$first
    ;;
  *) echo "usage: console.sh WINE CONSOLE_PARENT.exe GAME.exe VERSION WORK version|complaint|serial|to_file|split|pipe" >&2
    exit 2 ;;
esac
echo "$case: as at a prompt ($(tr '\n' ' ' <<<"$console" | cut -c 1-120))"
