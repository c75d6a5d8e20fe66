#!/usr/bin/env bash
# The real game in a real X server: key presses and releases, screenshots checked
# pixel by pixel, the shot heard in the sound written to disk, and a clean exit;
# the game is recorded and its journal replayed headless to the same screens.
#
# Arguments: the game binary and the build directory (the working directory).
# With WATCHPOST_UPDATE_SCREENSHOTS=1 the screenshots also replace those in
# docs/screenshots/; otherwise they stay in <build>/e2e-screenshots/.
set -uo pipefail

game=$(realpath "$1")
build=$(realpath "$2")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cd "$build"

work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-e2e.XXXXXX")
shots_dir="$build/e2e-screenshots"
mkdir -p "$shots_dir"
xvfb_pid=""
game_pid=""
failures=0

cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill -KILL "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

say() { echo "e2e [${SECONDS}s]: $*"; }
fail() {
  echo "e2e: FAIL: $*" >&2
  failures=$((failures + 1))
}
die() {
  echo "e2e: FAIL: $*" >&2
  [ -f "$work/game.err" ] && { echo "--- game stderr:" >&2; tail -n 30 "$work/game.err" >&2; }
  exit 1
}

for tool in Xvfb xdotool import convert od; do
  command -v "$tool" >/dev/null || die "$tool is missing (scripts/install-deps.sh installs it)"
done

# ---- RGB565 colours as the game writes them.
BLACK=0x0000
WHITE=0xFFFF
GREEN=0x07E0
YELLOW=0xFFE0
RED=0xF800
CROSSHAIR=0xFF00
COOLING_LINE=0xC000
BORDER=0x03E0 # (0, 127, 0)
PANEL=0x01E0  # (0, 63, 0)

hex16() { printf '0x%04X' "$1"; }

# ---- The font, read from the game's own data: FONT_INK[row * 4 + column] is 1
# where the glyph cells (4x6, from code 32) have ink (palette index 0).
load_font() {
  local f="$build/data/font4x6.bmp"
  [ -f "$f" ] || die "no $f"
  local offset width height bpp stride rows
  offset=$(od -An -tu4 -j10 -N4 "$f" | tr -d ' ')
  width=$(od -An -td4 -j18 -N4 "$f" | tr -d ' ')
  height=$(od -An -td4 -j22 -N4 "$f" | tr -d ' ')
  bpp=$(od -An -tu2 -j28 -N2 "$f" | tr -d ' ')
  [ "$bpp" = 8 ] || die "font is not 8-bit"
  rows=${height#-}
  stride=$(((width + 3) / 4 * 4))
  local bytes
  od -An -v -tu1 -j "$offset" -N $((stride * rows)) "$f" >"$work/font.txt"
  read -r -d '' -a bytes <"$work/font.txt"
  FONT_INK=()
  local y x fileRow
  for ((y = 0; y < rows; y++)); do
    if [ "$height" -gt 0 ]; then fileRow=$((rows - 1 - y)); else fileRow=$y; fi
    for ((x = 0; x < 4; x++)); do
      FONT_INK[y * 4 + x]=$((bytes[fileRow * stride + x] == 0 ? 1 : 0))
    done
  done
  FONT_ROWS=$rows
}

# ---- Screenshots of the game window, read into SHOT (r, g, b bytes).
shot() {
  local name=$1
  import -window "$wid" "$work/$name.png" 2>>"$work/import.err" || return 1
  convert "$work/$name.png" -depth 8 "rgb:$work/$name.rgb" || return 1
  local size
  size=$(stat -c %s "$work/$name.rgb")
  [ "$size" = $((320 * 240 * 3)) ] || { say "screenshot $name is $size bytes, not 320x240"; return 1; }
  # Through a file: bash reads a pipe one byte at a time.
  od -An -v -tu1 "$work/$name.rgb" >"$work/shot.txt"
  read -r -d '' -a SHOT <"$work/shot.txt"
  cp "$work/$name.png" "$shots_dir/$name.png"
}

# P = the RGB565 value of screenshot pixel (x, y), or of pixel index i = y * 320 + x.
px() { pxi $(($2 * 320 + $1)); }
pxi() {
  local i=$(($1 * 3))
  P=$((((SHOT[i] >> 3) << 11) | ((SHOT[i + 1] >> 2) << 5) | (SHOT[i + 2] >> 3)))
}

# Expected pixels, drawn layer by layer like the game draws them, indexed by
# y * 320 + x.
EXPECT=()
expect_reset() { EXPECT=(); }
expect_text() { # x y colour text
  local x0=$1 y0=$2 colour=$3 text=$4 k code row col x y
  for ((k = 0; k < ${#text}; k++)); do
    printf -v code '%d' "'${text:k:1}"
    ((code >= 32 && (code - 32) * 6 + 5 < FONT_ROWS)) || continue
    for ((row = 0; row < 6; row++)); do
      for ((col = 0; col < 4; col++)); do
        if ((FONT_INK[((code - 32) * 6 + row) * 4 + col])); then
          x=$((x0 + 4 * k + col))
          y=$((y0 + row))
          ((x >= 0 && x < 320 && y >= 0 && y < 240)) && EXPECT[y * 320 + x]=$colour
        fi
      done
    done
  done
}
expect_shadow_text() { # x y text
  expect_text $(($1 + 1)) $(($2 + 1)) $BLACK "$3"
  expect_text "$1" "$2" $WHITE "$3"
}
expect_rect() { # x1 y1 x2 y2 colour (x2, y2 excluded)
  local x y
  for ((y = $2; y < $4; y++)); do
    for ((x = $1; x < $3; x++)); do EXPECT[y * 320 + x]=$5; done
  done
}
# Checks every expected pixel against SHOT; counts the mismatches.
check_expect() { # label
  local i bad=0 shown=0
  for i in "${!EXPECT[@]}"; do
    pxi "$i"
    if ((P != EXPECT[i])); then
      bad=$((bad + 1))
      if ((shown < 5)); then
        say "  $1: pixel ($((i % 320)),$((i / 320))) is $(hex16 $P), expected $(hex16 "${EXPECT[i]}")"
        shown=$((shown + 1))
      fi
    fi
  done
  ((bad == 0)) || fail "$1: $bad of ${#EXPECT[@]} pixels differ"
  return $((bad > 0))
}
check_expect_quiet() {
  local i
  for i in "${!EXPECT[@]}"; do
    pxi "$i"
    ((P == EXPECT[i])) || return 1
  done
  return 0
}

# Retakes screenshots until the expectation holds (the game draws continuously).
wait_for_expect() { # label seconds screenshot-name
  local deadline=$((SECONDS + $2)) tries=0
  while ((SECONDS < deadline)); do
    tries=$((tries + 1))
    if shot "$3" && check_expect_quiet; then
      say "$1: seen after $tries screenshot(s)"
      return 0
    fi
    sleep 0.3
  done
  shot "$3"
  check_expect "$1"
}

key() { xdotool key --delay 60 "$@"; }

# ---- Start an X server on a free display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 1 100); do
  display=$(tr -dc 0-9 <"$work/display" 2>/dev/null)
  [ -n "$display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$display" ] || die "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"
say "X server on $DISPLAY"

load_font

# ---- Start the game.
audio="$work/audio.raw"
menu_log="$work/menu.log"
(
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" SDL_DISKAUDIODELAY=1
  export WATCHPOST_MENU_LOG="$menu_log"
  export SDL12COMPAT_WINDOW_SCALING=1 SDL12COMPAT_SCALE_METHOD=nearest
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  unset SDL_VIDEODRIVER
  # Recording only watches: the same game is then replayed headless below.
  exec "$game" --record "$work/live.wpj" --lines "$work/live.lines" --frame-crcs "$work/live.crc"
) >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Watchpost$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || die "no game window appeared"
xdotool mousemove --window "$wid" 300 230
xdotool windowfocus "$wid" 2>/dev/null
say "game window $wid"

# ---- Title screen: the prompt, white over its black copy that carries the version.
expect_reset
expect_text 2 2 $BLACK "Push a button to start! (v1.1)"
expect_text 1 1 $WHITE "Push a button to start!"
wait_for_expect "title prompt" 240 title || die "the title prompt never showed"
say "title prompt shown"
cp "$work/title.png" "$shots_dir/title.png"
# Releases count only after 500 ms; any ordinary key starts.
sleep 1
key b

# ---- Play at zoom 1: the HUD's steady lines and the idle crosshair.
expect_reset
expect_text 0 0 $YELLOW "time:    00:"
expect_text 0 21 $YELLOW "Score 00000000"
expect_text 0 28 $YELLOW "FPS     "
expect_text 0 35 $YELLOW "Zoom      100x"
expect_rect 0 120 320 121 $CROSSHAIR
expect_rect 160 0 161 240 $CROSSHAIR
wait_for_expect "HUD at zoom 1" 30 play-zoom1 || die "no game frame with the HUD"
say "playing: HUD and crosshair at zoom 1"

# The shot: the clip is heard, the crosshair turns into closing lines.
# Only the sound written from here on is searched for the clip.
audio_before=$(($(stat -c %s "$audio" 2>/dev/null || echo 0) / 4 * 4))
key space
sleep 0.3
shot shot
expect_reset
expect_rect 0 120 50 121 $BLACK
expect_rect 160 205 161 240 $BLACK
check_expect "crosshair cooling down"
above=0
below=0
for ((y = 40; y <= 200; y++)); do
  px 30 "$y"
  if ((P == COOLING_LINE)); then
    if ((y < 120)); then above=1; elif ((y > 120)); then below=1; fi
  fi
done
((above && below)) || fail "no closing lines above and below the centre after a shot"

# The shot clip, divided by the volume divisor 8, is in the sound written to disk.
sleep 1
check_shot_sound() {
  local wav="$build/data/twang.wav" pos=12 id size data_off="" data_len=0 filesize
  filesize=$(stat -c %s "$wav")
  while ((pos + 8 <= filesize)); do
    id=$(dd if="$wav" bs=1 skip=$pos count=4 2>/dev/null)
    size=$(od -An -tu4 -j $((pos + 4)) -N4 "$wav" | tr -d ' ')
    if [ "$id" = data ]; then
      data_off=$((pos + 8))
      data_len=$size
      break
    fi
    pos=$((pos + 8 + size + (size & 1)))
  done
  [ -n "$data_off" ] || { fail "no data chunk in $wav"; return; }
  local values
  read -r -d '' -a values < <(od -An -v -td2 -j "$data_off" -N "$data_len" "$wav")
  # A window of 512 values from where the clip is loud enough to be unmistakable.
  local start=-1 i v
  for ((i = 0; i < ${#values[@]}; i += 2)); do
    v=${values[i]}
    if ((v / 8 > 64 || v / 8 < -64)); then start=$i; break; fi
  done
  ((start >= 0 && start + 512 <= ${#values[@]})) || { fail "shot clip too quiet or short to recognise"; return; }
  local pattern="" q
  for ((i = start; i < start + 512; i++)); do
    q=$((values[i] / 8)) # the mixer divides toward zero
    printf -v pattern '%s%02x%02x' "$pattern" $((q & 255)) $(((q >> 8) & 255))
  done
  [ -s "$audio" ] || { fail "no sound was written to $audio"; return; }
  tail -c +$((audio_before + 1)) "$audio" | od -An -v -tx1 | tr -d ' \n' >"$work/audio.hex"
  local offset
  offset=$(grep -o -b -F "$pattern" "$work/audio.hex" | head -n 1 | cut -d: -f1)
  if [ -z "$offset" ]; then
    fail "the shot clip at volume divisor 8 is not in the sound output"
  elif ((offset % 4 != 0)); then
    fail "the shot clip is in the sound output but not on a sample boundary"
  else
    say "shot clip found in the sound output at byte $((audio_before + offset / 2))"
  fi
}
check_shot_sound

# After the 3000 ms cooldown the idle crosshair returns.
expect_reset
expect_rect 0 120 320 121 $CROSSHAIR
expect_rect 160 0 161 240 $CROSSHAIR
wait_for_expect "crosshair after the cooldown" 30 play-zoom1 || true

# ---- Zoom in twice: 1.0 -> 0.5 -> 0.25, one step per press.
key a
expect_reset
expect_text 0 35 $YELLOW "Zoom      200x"
wait_for_expect "zoom 0.5" 20 zoom-half || true
key a
expect_reset
expect_text 0 35 $YELLOW "Zoom      400x"
expect_rect 0 120 50 121 $CROSSHAIR
wait_for_expect "zoom 0.25" 20 play-zoom4 || true
# Pan a little for a livelier picture, then take it again once the view settles.
xdotool keydown Right
sleep 0.6
xdotool keyup Right
sleep 1.5
shot play-zoom4 || fail "screenshot at zoom 0.25"
say "zoomed in"

# ---- Leaving the post: the release of x opens the game-over screen.
key x
expect_reset
expect_rect 0 0 320 9 $BLACK
expect_rect 0 221 320 240 $BLACK
expect_rect 0 9 24 221 $BLACK
expect_rect 301 9 320 221 $BLACK
expect_rect 24 9 301 10 $BORDER
expect_rect 24 220 301 221 $BORDER
expect_rect 24 9 25 221 $BORDER
expect_rect 300 9 301 221 $BORDER
expect_rect 25 10 27 220 $PANEL
expect_rect 272 10 300 220 $PANEL
expect_text 90 18 $GREEN "game over"
expect_shadow_text 90 38 "You left your post!"
expect_shadow_text 90 54 "The VIP protection bureau has found your "
expect_shadow_text 90 62 "actions unacceptable, and thus has decided"
expect_shadow_text 90 70 "to let you go."
expect_shadow_text 90 118 "Based on your score, your retirement will be:"
expect_shadow_text 90 166 "Stats:"
wait_for_expect "game-over screen" 30 game-over || die "no game-over screen"
say "game-over screen shown"

# ---- Releasing x again on the verdict leaves the program through the menu program.
key x
status=""
for _ in $(seq 1 200); do
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid"
    status=$?
    break
  fi
  sleep 0.1
done
game_pid_done=$game_pid
game_pid=""
[ -n "$status" ] || { kill -KILL "$game_pid_done" 2>/dev/null; die "the game did not end after x on the game-over screen"; }
[ "$status" = 0 ] || fail "the game ended with status $status"
if [ -f "$menu_log" ]; then
  grep -q '^argc=1$' "$menu_log" && grep -q '^argv0=.*gp2xmenu$' "$menu_log" ||
    fail "unexpected menu log: $(cat "$menu_log")"
else
  fail "the menu program was not started"
fi
grep -qx 'If you can read this then your Serial Cable is working!' "$work/game.out" ||
  fail "no serial check line on standard output"

# The game just played, replayed headless from its journal: every presented
# screen and every per-second line must come out the same, in the same order.
check_replay() {
  cp "$work/live.wpj" "$build/e2e-live.wpj"
  if ! ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$build/watchpost-replay" "$work/live.wpj" \
      --lines "$work/replay.lines" --frame-crcs "$work/replay.crc" >"$work/replay.out" 2>"$work/replay.err"; then
    fail "the live journal did not replay: $(cat "$work/replay.err")"
    return
  fi
  local frames
  frames=$(wc -l <"$work/live.crc")
  ((frames > 100)) || fail "only $frames screens were recorded live"
  [ -s "$work/live.lines" ] || fail "no per-second lines were written live"
  cmp -s "$work/live.crc" "$work/replay.crc" || fail "the replay showed other screens than the live game (first difference at line $(cmp "$work/live.crc" "$work/replay.crc" | grep -o 'line [0-9]*'))"
  cmp -s "$work/live.lines" "$work/replay.lines" || fail "the replay's per-second lines differ from the live game's"
  say "live game replayed headless: $frames screens and $(wc -l <"$work/live.lines") per-second lines the same"
}
check_replay

if [ "${WATCHPOST_UPDATE_SCREENSHOTS:-0}" = 1 ]; then
  mkdir -p "$source_dir/docs/screenshots"
  for name in title play-zoom1 play-zoom4 game-over; do
    cp "$shots_dir/$name.png" "$source_dir/docs/screenshots/$name.png"
  done
  say "screenshots copied to docs/screenshots/"
fi

if ((failures > 0)); then
  echo "--- game stderr:" >&2
  tail -n 30 "$work/game.err" >&2
  say "$failures check(s) failed"
  exit 1
fi
say "all checks passed"
exit 0
