#!/usr/bin/env bash
# The port's launch script on a handheld's kind of CPU: Watchpost.sh starts the aarch64 program it
# ships, under qemu-user with Debian 11's root as its only libraries (its SDL2 2.0.14, without any GL
# library, so the software renderer alone, which offers no vsync), in Xvfb, with no SDL variable set and
# no sound device. The game says once that it plays without sound and once that the paced loop runs
# without vsync, shows the title full screen, a key starts play, x leaves the post, x again quits with
# status 0 and PortMaster's pm_finish is called.
#
# The kernel runs the aarch64 program through qemu by a binfmt_misc entry registered in a binfmt_misc
# of a user namespace of its own (Linux 6.7 and later): the machine's own binfmt_misc is left alone.
#
# Arguments: the installed port folder (Watchpost.sh and watchpost/), the aarch64 root, a scratch
# folder, and the emulator (the build's qemu-aarch64; qemu-aarch64 on the PATH when not given).
set -uo pipefail
port=$(realpath "$1")
root=$(realpath "$2")
work=$(realpath "$3")
qemu=${4:-$(command -v qemu-aarch64)}
XS_NAME=handheld-emulated
# shellcheck source=tests/e2e/x_session.bash
source "$(dirname "$0")/../e2e/x_session.bash"
# The launch script runs the game as its child: both go, by their ids.
stop_launch() {
  local child
  if [ -n "$XS_GAME_PID" ]; then
    for child in $(pgrep -P "$XS_GAME_PID"); do kill -KILL "$child" 2>/dev/null; done
  fi
  xs_cleanup
}
trap 'stop_launch' EXIT
trap 'exit 130' INT TERM
ok() { echo "ok   $*"; }

[ -x "$qemu" ] || xs_die "qemu-aarch64 is missing (qemu-user)"
if ! unshare --user --map-root-user --mount true 2>/dev/null; then
  xs_say "skipped: no user namespaces here, so no binfmt_misc of our own"
  exit 77
fi
for library in libGL.so.1 libGLESv2.so.2 libEGL.so.1; do
  [ -z "$(find "$root" -name "$library" -print -quit)" ] || xs_die "the root holds $library: its SDL2 would have a GL renderer"
done

# A stand-in of PortMaster's folders, as tests/handheld/launch_x86_64.sh makes for x86-64.
# shellcheck source=tests/handheld/fake_portmaster.bash
source "$(dirname "$0")/fake_portmaster.bash"
fake="$work/device"
fake_portmaster "$fake" "$port" aarch64
printf '#!/bin/bash\n# Stands in for gptokeyb.\nexit 0\n' >"$fake/PortMaster/gptokeyb"
chmod +x "$fake/PortMaster/gptokeyb"

xs_need_tools
xs_start_x || xs_die "Xvfb did not start"
# aarch64 ELF executables, by qemu-aarch64, which takes its libraries from QEMU_LD_PREFIX; the
# kernel reads the escapes itself (a NUL would end the line).
aarch64_magic='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
aarch64_mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
(
  cd "$fake" || exit 1
  # Nothing a player's handheld would not have: no SDL driver, no scaling of ours.
  unset SDL_VIDEODRIVER SDL_AUDIODRIVER SDL_RENDER_DRIVER SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD
  export XDG_DATA_HOME="$fake" QEMU_LD_PREFIX="$root"
  exec unshare --user --map-root-user --mount bash -c '
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || exit 3
    printf "%s" ":watchpost-aarch64:M::$1:$2:$4:" >/proc/sys/fs/binfmt_misc/register || exit 3
    exec bash "$3/roms/ports/Watchpost.sh"' launch "$aarch64_magic" "$aarch64_mask" "$fake" "$qemu"
) >"$work/launch.out" 2>"$work/game.err" &
XS_GAME_PID=$!
xs_wait_for_window 120 || true
log="$fake/roms/ports/watchpost/log.txt"
[ -n "$XS_WINDOW" ] || xs_die "no window (launch script: $(tail -n 5 "$log" 2>/dev/null | tr '\n' ' '))"
xdotool windowfocus "$XS_WINDOW" 2>/dev/null
geometry=$(xdotool getwindowgeometry "$XS_WINDOW" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 1024x768 ] || xs_die "the full-screen window is $geometry, not 1024x768"
# Full screen: the screen 3x, centred on 1024x768.
XS_SCALE=3 XS_LEFT=32 XS_TOP=24
sleep 3
xs_start_play 180 || xs_die "a key did not start play (log: $(tail -n 5 "$log" | tr '\n' ' '))"
import -window "$XS_WINDOW" "$work/emulated-play.png" 2>/dev/null
ok "aarch64 under qemu, Debian 11's SDL2: the launch script's game plays full screen in Xvfb"
xs_leave_post 60 || xs_die "x did not leave the post"
sleep 1.5
xdotool key --delay 60 x
xs_wait_exit 60 || xs_die "x on the verdict did not quit"
[ "$XS_STATUS" = 0 ] || xs_die "the launch script ended with status $XS_STATUS ($(tail -n 5 "$log" | tr '\n' ' '))"
[ -f "$fake/pm_finish" ] || xs_die "PortMaster's pm_finish was not called"
ok "x again quits: the launch script ends with status 0 and calls pm_finish"
tr -d '\r' <"$log" >"$work/log.txt"
grep -qE '^watchpost: no sound device \(.*\): playing without sound$' "$work/log.txt" ||
  xs_die "the log does not say the game plays without sound: $(cat "$work/log.txt")"
grep -qE '^watchpost: no vsync here \(.*\): paced without it$' "$work/log.txt" ||
  xs_die "the log does not say the vsync request fell back: $(cat "$work/log.txt")"
others=$(grep -vE '^(watchpost: no sound device|watchpost: no vsync here|If you can read this then your Serial Cable is working!$)' "$work/log.txt")
[ -z "$others" ] || xs_die "the log holds more: $others"
ok "the log: $(grep -E '^watchpost: ' "$work/log.txt" | tr '\n' ' ')"
