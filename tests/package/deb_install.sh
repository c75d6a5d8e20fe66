#!/usr/bin/env bash
# The Debian package, as a player gets it: installed with apt-get, started
# from / in a real X server where it reaches the title and plays, then removed
# without a trace. The linux-release build's test package.deb_install runs it
# on the .deb its test package.deb made with CPack (package.lintian checks it).
#
#   bash tests/package/deb_install.sh FOLDER-HOLDING-THE-DEB
#
# It installs a package system-wide, so it runs only when asked for
# (WATCHPOST_SYSTEM_TESTS=1, as the whole test run and CI ask) and as root, and
# is skipped otherwise (status 77). It removes the package again at the end,
# also when a check fails; a watchpost package installed before is replaced.
set -uo pipefail
deb_folder="${1:?usage: deb_install.sh FOLDER-HOLDING-THE-DEB}"

say() { echo "package [${SECONDS}s]: $*"; }
die() {
  echo "package: FAIL: $*" >&2
  exit 1
}
# CTest runs it only in a build configured with -DWATCHPOST_SYSTEM_TESTS=ON.
if [ "${WATCHPOST_SYSTEM_TESTS:-0}" != 1 ]; then
  say "skipped: it installs a package on this machine; set WATCHPOST_SYSTEM_TESTS=1 (CMake: -DWATCHPOST_SYSTEM_TESTS=ON) to run it"
  exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
  say "skipped: installing the package needs root"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-package.XXXXXX")
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  # Waited for: a server still going away removes its display's socket,
  # which the next test's server may already have taken over.
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q watchpost >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

deb=$(ls "$deb_folder"/watchpost_*.deb 2>/dev/null | head -n 1)
[ -f "$deb" ] || die "no .deb in $deb_folder"
say "installing $(basename "$deb")"

DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/install.log" 2>&1 || die "apt-get install failed: $(tail -n 20 "$work/install.log")"
version=$(/usr/games/watchpost --version) || die "watchpost --version failed"
expected=$(dpkg-deb -f "$deb" Version)
[ "$version" = "watchpost $expected" ] || die "watchpost --version says '$version'"
say "installed: $version"
for f in /usr/share/applications/watchpost.desktop /usr/share/icons/hicolor/48x48/apps/watchpost.png \
    /usr/share/man/man6/watchpost.6.gz /usr/share/watchpost/data/citee2.bmp /usr/games/watchpost-replay; do
  [ -f "$f" ] || die "$f is not installed"
done
grep -qx 'Categories=Game;ActionGame;' /usr/share/applications/watchpost.desktop || die "the menu entry is not in Game"
grep -q '^License: Expat' /usr/share/doc/watchpost/copyright || die "the copyright file names no MIT (Expat) licence"
appstreamcli validate --no-net /usr/share/metainfo/org.example.watchpost.metainfo.xml >"$work/metainfo.txt" 2>&1 ||
  die "the installed AppStream record does not validate: $(cat "$work/metainfo.txt")"

# The installed game from /, in a real X server: the title, a key, play.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  display=$(tr -dc 0-9 <"$work/display" 2>/dev/null)
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "${display:-}" ] || die "Xvfb did not start"
export DISPLAY=":$display"
(cd / && unset SDL_VIDEODRIVER SDL_AUDIODRIVER && exec /usr/games/watchpost --lines "$work/lines.txt") \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Watchpost$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || die "no game window appeared: $(cat "$work/game.err")"
xdotool windowfocus "$wid" 2>/dev/null
sleep 2 # the title ignores releases in its first half second
xdotool key --delay 60 b
for _ in $(seq 1 100); do
  [ "$(grep -c '^game 1 time' "$work/lines.txt" 2>/dev/null)" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -c '^game 1 time' "$work/lines.txt" 2>/dev/null)" -ge 2 ] || die "the installed game did not play: $(cat "$work/game.err")"
say "the installed game started from / and plays: $(tail -n 1 "$work/lines.txt")"
xdotool key --delay 60 x
sleep 1.5
xdotool key --delay 60 x
for _ in $(seq 1 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && die "the game did not leave after x on the verdict"
wait "$game_pid"
status=$?
game_pid=""
[ "$status" = 0 ] || die "the game ended with status $status"

DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q watchpost >"$work/remove.log" 2>&1 || die "removing failed"
dpkg -s watchpost >/dev/null 2>&1 && die "the package is still installed"
for f in /usr/games/watchpost /usr/share/watchpost /usr/share/applications/watchpost.desktop; do
  [ -e "$f" ] && die "$f is left after removal"
done
say "removed cleanly"
