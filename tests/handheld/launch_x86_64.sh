#!/usr/bin/env bash
# The port's launch script on x86-64 against a stand-in of PortMaster's control folder (a
# control.txt of our own, a gptokeyb that records how it was started), with SDL's dummy video
# driver and no sound driver named, as on a handheld: the game starts full screen, shows the
# 320x240 screen 3x and centred on the dummy 1024x768 display, and ends with status 0 when it is
# asked to quit (SIGTERM, as gptokeyb's hotkey does).
#
#   launch_x86_64.sh PORT WORK [ROOT]
#
# PORT: the installed port (Watchpost.sh and watchpost/); WORK: a scratch folder. Without ROOT the
# game loads this machine's SDL2, whose frame must be exactly the 3x grid; with ROOT (Debian 11's
# x86-64 root) it loads that root's SDL2 2.0.14 and the libraries it needs, which offers the
# dummy driver no vsync: the paced game must say so.
set -uo pipefail
port=$(realpath "$1")
mkdir -p "$2"
work=$(realpath "$2")
root=${3:+$(realpath "$3")}
fail() { echo "FAIL launch script: $*" >&2; exit 1; }
for tool in identify convert pgrep; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/provision.sh installs it)"
done

# shellcheck source=tests/handheld/fake_portmaster.bash
source "$(dirname "$0")/fake_portmaster.bash"
fake="$work/device"
fake_portmaster "$fake" "$port" x86_64
cat > "$fake/PortMaster/gptokeyb" <<'GPTOKEYB'
#!/bin/bash
# Stands in for gptokeyb: records its command line.
echo "$@" > "$(dirname "$0")/gptokeyb.args"
GPTOKEYB
chmod +x "$fake/PortMaster/gptokeyb"

# The root's SDL2 and the libraries it needs, not this machine's: every shared library of the root
# but the C library's own, which must match this machine's loader.
libraries=""
if [ -n "$root" ]; then
  libraries="$work/old-sdl2"
  rm -rf "$libraries"
  mkdir -p "$libraries"
  for library in "$root"/lib/x86_64-linux-gnu/*.so* "$root"/usr/lib/x86_64-linux-gnu/*.so* \
      "$root"/usr/lib/x86_64-linux-gnu/pulseaudio/*.so*; do
    case ${library##*/} in
      ld-*|libc.so*|libc-2*|libm.so*|libm-2*|libmvec*|libpthread*|libdl*|librt*|libresolv*|libutil*|libanl*|libnss_*|libnsl*|libBrokenLocale*|libthread_db*|libSegFault*|libmemusage*|libpcprofile*) ;;
      *) ln -sf "$library" "$libraries/" ;;
    esac
  done
fi

# The game the launch script started: the launcher's descendant running the port's x86-64
# program, found by parent ids, so that never another checkout's game is signalled.
launched_game() {
  local queue=("$1") pid child
  while [ ${#queue[@]} -gt 0 ]; do
    pid=${queue[0]}
    queue=("${queue[@]:1}")
    for child in $(pgrep -P "$pid" || true); do
      if [[ $(readlink "/proc/$child/exe" 2>/dev/null) == "$fake"/*/watchpost.x86_64 ]]; then
        echo "$child"
        return
      fi
      queue+=("$child")
    done
  done
}

game_dir="$fake/roms/ports/watchpost"
(
  cd "$fake" || exit
  # Headless on purpose (the frames saved); no sound driver named, as on a handheld.
  export XDG_DATA_HOME="$fake" SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1
  [ -z "$libraries" ] || export LD_LIBRARY_PATH="$libraries"
  unset SDL_AUDIODRIVER
  # control.txt is found in $XDG_DATA_HOME/PortMaster/, as on a desktop.
  exec bash "$fake/roms/ports/Watchpost.sh"
) > "$work/launch.log" 2>&1 &
launcher=$!
trap 'kill -KILL "$launcher" 2>/dev/null' EXIT
# The game quits once it has shown the title (three frames: the dummy driver saves one each time
# the screen changes, and the title then holds still).
for _ in $(seq 1 300); do
  [ "$(find "$game_dir" -maxdepth 1 -name 'SDL_window*.bmp' | wc -l)" -ge 3 ] && sleep 1 && break
  kill -0 "$launcher" 2>/dev/null || break
  sleep 0.2
done
game=$(launched_game "$launcher")
# What the launch script gave the game: the pad as keys only, and SDL's pad mapping.
environment=""
sdl2_loaded=""
if [ -n "$game" ]; then
  environment=$(tr '\0' '\n' < "/proc/$game/environ" 2>/dev/null || true)
  sdl2_loaded=$(grep -o '[^/]*libSDL2[^ ]*' "/proc/$game/maps" 2>/dev/null | sort -u | tr '\n' ' ')
  kill -TERM "$game"
fi
# A game that does not quit fails the check rather than holding up the run.
for _ in $(seq 1 150); do
  kill -0 "$launcher" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$launcher" 2>/dev/null; then
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
  echo "the game did not quit within 30 s of SIGTERM" >> "$work/launch.log"
fi
launch_status=0
wait "$launcher" || launch_status=$?
trap - EXIT
frame=$(find "$game_dir" -maxdepth 1 -name 'SDL_window*.bmp' | LC_ALL=C sort | tail -n 1)
args=$(cat "$fake/PortMaster/gptokeyb.args" 2>/dev/null || true)
[ -n "$game" ] || fail "no watchpost.x86_64 started ($(tail -n 3 "$work/launch.log"))"
[ "$launch_status" = 0 ] || fail "status $launch_status ($(tail -n 3 "$work/launch.log"))"
[ -n "$frame" ] || fail "the game showed no frame ($(tail -n 3 "$work/launch.log"))"
[ "$args" = "watchpost.x86_64 -c $game_dir/watchpost.gptk" ] || fail "gptokeyb started as '$args'"
grep -qx 'WATCHPOST_PAD_AS_KEYS=1' <<<"$environment" &&
  grep -q '^SDL_GAMECONTROLLERCONFIG=03000000000000000000000000000000,Stand-in pad' <<<"$environment" ||
  fail "the game's environment lacks WATCHPOST_PAD_AS_KEYS=1 or get_controls' SDL_GAMECONTROLLERCONFIG"
[ -f "$fake/pm_finish" ] || fail "PortMaster's pm_finish was not called"
if [ -n "$root" ]; then
  [[ $sdl2_loaded == *libSDL2-2.0.so.0.14.0* ]] || fail "the game ran on $sdl2_loaded, not Debian 11's SDL2 2.0.14"
  # The dummy driver has only the software renderer, which offers no vsync in 2.0.14.
  grep -q '^watchpost: no vsync here (' "$work/launch.log" ||
    fail "the paced game did not say it runs without vsync: $(tail -n 3 "$work/launch.log")"
fi
# 1024x768, the 320x240 screen 3x at (32, 24): black around it, and every pixel of the game a
# 3x3 square (the frame at 1/3 and back is the same).
size=$(identify -format '%wx%h' "$frame")
border=$(convert "$frame" -crop 1024x24+0+0 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
game_area="$work/game-area.png"
convert "$frame" -crop 960x720+32+24 +repage "$game_area"
round_trip=$(convert "$game_area" -filter point -resize 320x240 -filter point -resize 960x720 "$game_area" \
  -metric AE -compare -format '%[distortion]' info: 2>/dev/null || true)
[ "$size" = 1024x768 ] && [ "$border" = 0 ] || fail "frame $size, border brightness $border"
if [ -z "$root" ]; then
  [ "$round_trip" = 0 ] || fail "pixels off the 3x grid: $round_trip"
  echo "launch script: started on x86-64 ($sdl2_loaded) with gptokeyb and its mapping, the screen 3x centred on 1024x768, status 0"
else
  # SDL 2.0.14's software scaler steps in 16.16 fixed point (1/3 is not exact): somewhere along
  # each line one pixel comes 4 wide and the next 2, and what follows sits one pixel off the
  # exact grid. Counted, not failed.
  echo "launch script: on Debian 11's SDL2 ($sdl2_loaded) too, software renderer without vsync: the screen centred on 1024x768, status 0 ($round_trip pixels off the exact 3x grid)"
fi
