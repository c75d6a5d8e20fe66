#!/usr/bin/env bash
# The handhelds' leg: builds the port folder (scripts/handheld.sh, with an x86-64 program by the same
# recipe) and checks what can be checked without a device.
#
#   bash scripts/handheld-test.sh
#
# 1. Every program (the game and its journal runner, per architecture) asks
#    for no glibc symbol version above 2.25 (at most the oldest firmwares')
#    and needs no library but SDL2, the C library's (libc, libm, the loader) and libgcc_s.
# 2. Every committed journal replays on aarch64 and armhf under qemu-user,
#    with Debian 11's root as the programs' only libraries, to the committed
#    lines and the native runner's run hash (every frame's CRC), as
#    tests/replay/runner_test.cpp holds them.
# 3. The launch script runs on x86-64 against a stand-in of PortMaster's
#    control folder (a control.txt of our own, a gptokeyb that records how it
#    was started) on Debian 11's SDL2 with its dummy video driver and no sound
#    driver named (the vsync request falls back): the game starts full screen, shows
#    the 320x240 screen 3x and centred on the dummy 1024x768 display, and ends
#    with status 0 when it is asked to quit.
# 4. The launch script with the aarch64 program under qemu-user, Debian 11's
#    SDL2 and no GL library, in Xvfb, no SDL variable set and no sound device
#    (tests/handheld/launch_emulated.sh): it says it plays without sound and
#    without vsync, plays and quits with status 0.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

bash scripts/install-deps.sh game qemu-user xvfb xauth xdotool imagemagick
bash scripts/handheld.sh arm64 armhf amd64
out=build-handheld
work="$out/test"
rm -rf "$work"
mkdir -p "$work"
status=0
fail() { echo "FAIL $*"; status=1; }
ok() { echo "ok   $*"; }

# 1. What the programs ask of the firmware.
ceiling=2.25
for arch in arm64 armhf amd64; do
  for program in watchpost watchpost-replay; do
    file="$out/$arch/$program"
    highest=$(objdump -T "$file" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -n 1)
    needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
    extra=$(tr ' ' '\n' <<<"$needed" | grep -v -E '^(libSDL2-2\.0\.so\.0|libc\.so\.6|libm\.so\.6|libgcc_s\.so\.1|ld-linux[-a-z0-9_]*\.so\.[0-9]|)$' || true)
    if [ "$(printf '%s\n%s\n' "$highest" "$ceiling" | sort -V | tail -n 1)" != "$ceiling" ]; then
      fail "$arch $program needs GLIBC_$highest, above $ceiling"
    elif [ -n "$extra" ]; then
      fail "$arch $program needs $extra"
    else
      ok "$arch $program: GLIBC_$highest at most; needs $needed"
    fi
  done
done

# 2. The journals under qemu-user, with the old root's libraries.
# The folder holding data/: the one handheld.sh put in the port folder.
data="${WATCHPOST_REFERENCE_DATA:-$PWD/build-host-data/data}"
data=$(dirname "$data")
# One architecture's replays; the two run side by side.
replay_all() {
  local arch=$1 qemu root journal name expected lines summary got
  case "$arch" in arm64) qemu=qemu-aarch64 ;; armhf) qemu=qemu-arm ;; esac
  root=$(bash scripts/handheld-root.sh "$arch")
  for journal in tests/journals/*.wpj; do
    name=$(basename "$journal" .wpj)
    expected=$(sed -n "s/.*Journal{\"$name\", \"\([0-9a-f]*\)\"}.*/\1/p" tests/replay/runner_test.cpp)
    lines="$work/$arch-$name.lines"
    summary=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$qemu" -L "$root" "$out/$arch/watchpost-replay" \
      "$journal" --data "$data" --lines "$lines" 2>"$work/$arch-$name.err" | tail -n 1) || true
    got=${summary##* run hash }
    if ! cmp -s "tests/journals/$name.lines" "$lines"; then
      fail "$arch $name: lines differ from tests/journals/$name.lines ($(head -c 300 "$work/$arch-$name.err"))"
    elif [ -z "$expected" ] || [ "$got" != "$expected" ]; then
      fail "$arch $name: run hash $got, native ${expected:-not found in tests/replay/runner_test.cpp}"
    else
      ok "$arch $name: $(wc -l <"$lines") lines as committed, run hash $got as native"
    fi
  done
}
replay_all arm64 > "$work/replay-arm64.txt" & arm64_replays=$!
replay_all armhf > "$work/replay-armhf.txt"
wait "$arm64_replays" || true
cat "$work/replay-arm64.txt" "$work/replay-armhf.txt"
grep -q '^FAIL' "$work/replay-arm64.txt" "$work/replay-armhf.txt" && status=1

# 3. The launch script on x86-64 in a stand-in of PortMaster's folders.
source tests/handheld/fake_portmaster.bash
fake="$(cd "$work" && pwd)/device"
fake_portmaster "$fake" "$out/port" x86_64
cat > "$fake/PortMaster/gptokeyb" <<'GPTOKEYB'
#!/bin/bash
# Stands in for gptokeyb: records its command line.
echo "$@" > "$(dirname "$0")/gptokeyb.args"
GPTOKEYB
chmod +x "$fake/PortMaster/gptokeyb"
# The x86-64 root's SDL2 2.0.14 and the libraries it needs, not this
# machine's SDL2: every shared library of the root but the C library's own,
# which must match this machine's loader.
old_sdl2="$(cd "$work" && pwd)/old-sdl2"
mkdir -p "$old_sdl2"
amd64_root=$(bash scripts/handheld-root.sh amd64)
for library in "$amd64_root"/lib/x86_64-linux-gnu/*.so* "$amd64_root"/usr/lib/x86_64-linux-gnu/*.so* \
    "$amd64_root"/usr/lib/x86_64-linux-gnu/pulseaudio/*.so*; do
  case ${library##*/} in
    ld-*|libc.so*|libc-2*|libm.so*|libm-2*|libmvec*|libpthread*|libdl*|librt*|libresolv*|libutil*|libanl*|libnss_*|libnsl*|libBrokenLocale*|libthread_db*|libSegFault*|libmemusage*|libpcprofile*) ;;
    *) ln -sf "$library" "$old_sdl2/" ;;
  esac
done
# The game the launch script started: the launcher's descendant running the
# port's x86-64 program, so that never another checkout's game is signalled.
launched_game() {
  local queue=("$1") pid child
  while [ ${#queue[@]} -gt 0 ]; do
    pid=${queue[0]}
    queue=("${queue[@]:1}")
    for child in $(pgrep -P "$pid" || true); do
      if [[ $(readlink "/proc/$child/exe" 2>/dev/null) == */watchpost.x86_64 ]]; then
        echo "$child"
        return
      fi
      queue+=("$child")
    done
  done
}
# One start of the launch script: $1, when given, is the folder of the
# libraries the game is to load first (Debian 11's SDL2); without it, this
# machine's SDL2, whose frame must be exactly the 3x grid.
try_launch() {
  rm -f "$fake/pm_finish" "$fake/PortMaster/gptokeyb.args"
  # The game quits (SDL_QUIT, as on SIGTERM) once it has shown some frames.
  (
    cd "$fake" || exit
    # Headless on purpose (the frames saved); no sound driver named, as on a handheld.
    export XDG_DATA_HOME="$fake" SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1
    [ -z "$1" ] || export LD_LIBRARY_PATH="$1"
    unset SDL_AUDIODRIVER
    # control.txt is found in $XDG_DATA_HOME/PortMaster/, as on a desktop.
    exec bash "$fake/roms/ports/Watchpost.sh"
  ) > "$work/launch.log" 2>&1 &
  launcher=$!
  for _ in $(seq 1 300); do
    [ "$(find "$fake/roms/ports/watchpost" -maxdepth 1 -name 'SDL_window*.bmp' | wc -l)" -ge 5 ] && break
    kill -0 "$launcher" 2>/dev/null || break
    sleep 0.2
  done
  game=$(launched_game "$launcher")
  # What the launch script gave the game: the pad as keys only, and SDL's pad mapping.
  environment=""
  [ -n "$game" ] && environment=$(tr '\0' '\n' < "/proc/$game/environ" 2>/dev/null || true)
  sdl2_loaded=""
  [ -n "$game" ] && sdl2_loaded=$(grep -o '[^/]*libSDL2[^ ]*' "/proc/$game/maps" 2>/dev/null | sort -u | tr '\n' ' ')
  [ -n "$game" ] && kill -TERM "$game"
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
  frame=$(find "$fake/roms/ports/watchpost" -maxdepth 1 -name 'SDL_window*.bmp' | LC_ALL=C sort | tail -n 1)
  args=$(cat "$fake/PortMaster/gptokeyb.args" 2>/dev/null || true)
  if [ "$launch_status" != 0 ]; then
    fail "launch script: status $launch_status ($(tail -n 3 "$work/launch.log"))"
  elif [ -z "$frame" ]; then
    fail "launch script: the game showed no frame ($(tail -n 3 "$work/launch.log"))"
  elif [ "$args" != "watchpost.x86_64 -c $fake/roms/ports/watchpost/watchpost.gptk" ]; then
    fail "launch script: gptokeyb started as '$args'"
  elif ! grep -qx 'WATCHPOST_PAD_AS_KEYS=1' <<<"$environment" ||
       ! grep -q '^SDL_GAMECONTROLLERCONFIG=03000000000000000000000000000000,Stand-in pad' <<<"$environment"; then
    fail "launch script: the game's environment lacks WATCHPOST_PAD_AS_KEYS=1 or get_controls' SDL_GAMECONTROLLERCONFIG"
  elif [ ! -f "$fake/pm_finish" ]; then
    fail "launch script: PortMaster's pm_finish was not called"
  elif [ -n "$1" ] && [[ $sdl2_loaded != *libSDL2-2.0.so.0.14.0* ]]; then
    fail "launch script: the game ran on $sdl2_loaded, not Debian 11's SDL2 2.0.14"
  elif [ -n "$1" ] && ! grep -q '^watchpost: no vsync here (' "$work/launch.log"; then
    # The dummy driver has only the software renderer, which offers no vsync in 2.0.14.
    fail "launch script: the paced game did not say it runs without vsync: $(tail -n 3 "$work/launch.log")"
  else
    # 1024x768, the 320x240 screen 3x at (32, 24): black around it, and
    # every pixel of the game a 3x3 square (the frame at 1/3 and back is the same).
    size=$(identify -format '%wx%h' "$frame")
    border=$(convert "$frame" -crop 1024x24+0+0 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
    game_area="$work/game-area.png"
    convert "$frame" -crop 960x720+32+24 +repage "$game_area"
    round_trip=$(convert "$game_area" -filter point -resize 320x240 -filter point -resize 960x720 "$game_area" \
      -metric AE -compare -format '%[distortion]' info: 2>/dev/null || true)
    if [ "$size" != 1024x768 ] || [ "$border" != 0 ]; then
      fail "launch script: frame $size, border brightness $border"
    elif [ -z "$1" ] && [ "$round_trip" != 0 ]; then
      fail "launch script: pixels off the 3x grid: $round_trip"
    elif [ -z "$1" ]; then
      ok "launch script: started on x86-64 ($sdl2_loaded) with gptokeyb and its mapping, the screen 3x centred on 1024x768, status 0"
    else
      # SDL 2.0.14's software scaler steps in 16.16 fixed point (1/3 is not
      # exact): somewhere along each line one pixel comes 4 wide and the next
      # 2, and what follows sits one pixel off the exact grid. Counted, not failed.
      ok "launch script: on Debian 11's SDL2 ($sdl2_loaded) too, software renderer without vsync: the screen centred on 1024x768, status 0 ($round_trip pixels off the exact 3x grid)"
    fi
  fi
  rm -f "$fake/roms/ports/watchpost"/SDL_window*.bmp
}
try_launch ""
try_launch "$old_sdl2"

# 4. The launch script with the aarch64 program it ships, under qemu-user on
#    Debian 11's SDL2 (no GL library: the software renderer, no vsync), in
#    Xvfb, without a sound device: played, left, status 0.
bash tests/handheld/launch_emulated.sh "$out/port" "$(bash scripts/handheld-root.sh arm64)" "$work" || status=1

echo "handheld-test: $((SECONDS - start)) s"
exit $status
