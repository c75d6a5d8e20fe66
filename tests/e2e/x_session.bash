# Helpers for end-to-end scripts that drive the real game in Xvfb: sourced, not run.
# The caller sets game (the binary), build (the build folder) and work (a scratch folder).

XS_XVFB_PID=""
XS_GAME_PID=""

xs_say() { echo "${XS_NAME:-e2e} [${SECONDS}s]: $*"; }

# Ends the script: a failure line and the end of the game's standard error.
xs_die() {
  echo "${XS_NAME:-e2e}: FAIL: $*" >&2
  [ -s "$work/game.err" ] && { echo "--- game stderr:" >&2; tail -n 30 "$work/game.err" >&2; }
  exit 1
}

# Stops the script unless the X server and the tools that drive it are there.
xs_need_tools() {
  local tool
  for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || xs_die "$tool is missing (scripts/install-deps.sh installs it)"
  done
}

# Kills the game if it still runs; the X server stays for the next case.
xs_stop_game() {
  if [ -n "$XS_GAME_PID" ] && kill -0 "$XS_GAME_PID" 2>/dev/null; then
    kill -CONT "$XS_GAME_PID" 2>/dev/null
    kill -KILL "$XS_GAME_PID" 2>/dev/null
    wait "$XS_GAME_PID" 2>/dev/null
  fi
}

# Kills what is still running; the caller's EXIT trap calls it.
xs_cleanup() {
  xs_stop_game
  if [ -n "${XS_WM_PID:-}" ] && kill -0 "$XS_WM_PID" 2>/dev/null; then
    kill "$XS_WM_PID" 2>/dev/null
    wait "$XS_WM_PID" 2>/dev/null
  fi
  if [ -n "$XS_XVFB_PID" ] && kill -0 "$XS_XVFB_PID" 2>/dev/null; then
    kill "$XS_XVFB_PID" 2>/dev/null
    wait "$XS_XVFB_PID" 2>/dev/null
  fi
}

# Starts an X server on a free display (XS_SCREEN wide, default 1024x768x24) and exports DISPLAY.
xs_start_x() {
  Xvfb -displayfd 3 -screen 0 "${XS_SCREEN:-1024x768x24}" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  XS_XVFB_PID=$!
  local display=""
  for _ in $(seq 1 100); do
    display=$(tr -dc 0-9 <"$work/display" 2>/dev/null)
    [ -n "$display" ] && break
    kill -0 "$XS_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$display" ] || return 1
  export DISPLAY=":$display"
}

# Starts a window manager (openbox) on the X server, as a desktop has: full screen, focus and
# resizing then go through it as they do for players. Sets XS_WM_PID.
xs_start_wm() {
  command -v openbox >/dev/null || xs_die "openbox is missing (scripts/install-deps.sh installs it)"
  openbox --sm-disable >"$work/wm.log" 2>&1 &
  XS_WM_PID=$!
  local _
  for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$XS_WM_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits up to SECONDS for the game's window (XS_WINDOW), while XS_GAME_PID lives. A search fails
# at once when a window it is looking at goes away (the previous game's, still being torn down by
# a busy server): it searches again.
xs_wait_for_window() { # SECONDS
  XS_WINDOW=""
  local deadline=$((SECONDS + $1))
  while [ -z "$XS_WINDOW" ] && ((SECONDS < deadline)); do
    XS_WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^Watchpost$' 2>/dev/null | head -n 1)
    [ -n "$XS_WINDOW" ] && break
    kill -0 "$XS_GAME_PID" 2>/dev/null || return 1
    sleep 0.2
  done
  [ -n "$XS_WINDOW" ]
}

# The size of the game's window (XS_WINDOW) as X has it now: "WIDTHxHEIGHT".
xs_window_size() {
  xwininfo -id "$XS_WINDOW" 2>/dev/null | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w "x" h}'
}

# Waits up to SECONDS (default 15) for the game's window to be WIDTHxHEIGHT.
xs_wait_size() { # WIDTHxHEIGHT [SECONDS]
  local deadline=$((SECONDS + ${2:-15}))
  while ((SECONDS < deadline)); do
    [ "$(xs_window_size)" = "$1" ] && return 0
    sleep 0.2
  done
  return 1
}

# Starts the game with the menu stub logging to $1 and the options that follow;
# sets XS_GAME_PID and XS_WINDOW.
xs_start_game() {
  local menu_log=$1
  shift
  (
    export WATCHPOST_MENU_LOG="$menu_log"
    export SDL12COMPAT_WINDOW_SCALING=1 SDL12COMPAT_SCALE_METHOD=nearest
    # The game keeps its settings and puts its screenshots in the player's
    # folders: here the test's own, unless the caller names others.
    export XDG_CONFIG_HOME="${XS_CONFIG_HOME:-$work/config}" HOME="${XS_HOME:-$work/home}"
    mkdir -p "$XDG_CONFIG_HOME" "$HOME"
    # The X libraries keep allocations for the life of the process.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    # As on a player's machine: SDL picks its drivers itself, and without a
    # sound device the game plays silently (xs_stderr_clean allows its line).
    unset SDL_VIDEODRIVER SDL_AUDIODRIVER
    exec "$game" "$@"
  ) >"$work/game.out" 2>"$work/game.err" &
  XS_GAME_PID=$!
  xs_wait_for_window 60 || return 1
  xdotool mousemove --window "$XS_WINDOW" 300 230
  xdotool windowfocus "$XS_WINDOW" 2>/dev/null
  return 0
}

# Standard error holds nothing, or only the one line of a machine without a
# sound device (this machine may have none, as players' may not).
xs_stderr_clean() {
  local file=${1:-$work/game.err}
  [ ! -s "$file" ] && return 0
  # Under wine the line ends in CR LF.
  [ "$(wc -l <"$file")" = 1 ] && tr -d '\r' <"$file" | grep -qE '^watchpost: no sound device \(.*\): playing without sound$'

}

# XS_PIXEL = the RGB565 value of screen pixel ($1, $2), as the game wrote it,
# in a window XS_SCALE (default 1) times the screen, placed at (XS_LEFT,
# XS_TOP) in it (full screen centres it): the middle of the pixel's square.
xs_pixel() {
  local rgb scale=${XS_SCALE:-1}
  local x=$((${XS_LEFT:-0} + $1 * scale + scale / 2)) y=$((${XS_TOP:-0} + $2 * scale + scale / 2))
  rgb=$(import -window "$XS_WINDOW" png:- 2>/dev/null |
    convert png:- -format "%[fx:int(255*p{$x,$y}.r+0.5)] %[fx:int(255*p{$x,$y}.g+0.5)] %[fx:int(255*p{$x,$y}.b+0.5)]" info: 2>/dev/null)
  local r g b
  read -r r g b <<<"$rgb"
  [ -n "$b" ] || { XS_PIXEL=-1; return 1; }
  XS_PIXEL=$((((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)))
}

# Play: the idle crosshair crosses the whole screen at zoom 1.
xs_playing() {
  local p
  for p in "10 120" "300 120" "160 10" "160 230"; do
    # shellcheck disable=SC2086
    xs_pixel $p && [ "$XS_PIXEL" = $((0xFF00)) ] || return 1
  done
}

# The game-over screen: its green border and panel.
xs_game_over() {
  xs_pixel 24 100 && [ "$XS_PIXEL" = $((0x03E0)) ] && xs_pixel 100 215 && [ "$XS_PIXEL" = $((0x01E0)) ]
}

# Presses and releases ordinary keys at the title until play begins.
xs_start_play() {
  local deadline=$((SECONDS + ${1:-120}))
  while ((SECONDS < deadline)); do
    xdotool key --delay 60 b
    sleep 0.3
    xs_playing && return 0
  done
  return 1
}

# Releases x during play and waits for the verdict.
xs_leave_post() {
  xdotool key --delay 60 x
  local deadline=$((SECONDS + ${1:-30}))
  while ((SECONDS < deadline)); do
    xs_game_over && return 0
    sleep 0.3
  done
  return 1
}

# Waits up to $1 seconds for the game to end; XS_STATUS is its status, or empty.
xs_wait_exit() {
  XS_STATUS=""
  local tries=$((${1:-30} * 10))
  for _ in $(seq 1 "$tries"); do
    if ! kill -0 "$XS_GAME_PID" 2>/dev/null; then
      wait "$XS_GAME_PID"
      XS_STATUS=$?
      XS_GAME_PID=""
      return 0
    fi
    sleep 0.1
  done
  return 1
}
