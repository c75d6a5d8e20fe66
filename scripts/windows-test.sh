#!/usr/bin/env bash
# The Windows build's tests, under Debian's wine in a throwaway prefix: builds it
# (scripts/windows.sh), then
#   - watchpost-replay.exe replays every committed journal to the committed lines and the
#     native runner's run hash (every line and the CRC of every frame shown);
#   - its random player gives the native random player's run hash;
#   - watchpost.exe --replay on SDL's dummy video driver gives the native frame CRCs;
#   - --help, --version and a bad option answer as on Linux (statuses 0, 0, 2);
#   - in a real window under Xvfb, no SDL driver named (wine's own audio), the title screen is the native one in RGB565, a key
#     starts play, x leaves the post and x again quits with status 0; Ctrl-C and a
#     window close during play quit with status 0 too, each journal complete.
#
# WATCHPOST_UPDATE_SCREENSHOTS=1 also copies the wine window's picture in play to
# docs/screenshots/windows-wine.png.
set -uo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

bash scripts/install-deps.sh wine wine64 >/dev/null || exit 1
bash scripts/windows.sh || exit 1
build_time=$((SECONDS - start))
out=build-windows
exe=$out/exe
status=0
fail() { echo "FAIL $*"; status=1; }

# glibc's rand, not msvcrt's (RAND_MAX 32767), in both programs: defined in
# their own text, and never imported from a DLL.
for program in watchpost watchpost-replay; do
  symbols=$(x86_64-w64-mingw32-nm "$exe/$program.exe")
  if grep -q ' T rand$' <<<"$symbols" && grep -q ' T srand$' <<<"$symbols" && ! grep -q '__imp_s\{0,1\}rand$' <<<"$symbols"; then
    echo "ok   $program.exe: rand and srand are glibc's, linked in (nm: $(grep -E ' (rand|srand)$' <<<"$symbols" | tr '\n' ' '))"
  else
    fail "$program.exe: rand or srand is not the program's own: $(grep -E 'rand$' <<<"$symbols" | tr '\n' ' ')"
  fi
done
# Nothing but Windows' own DLLs.
for program in watchpost watchpost-replay; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe/$program.exe" | sed -n 's/^\s*DLL Name: //p' | sort -u | tr '\n' ' ')
  if grep -qiE 'sdl|libgcc|libstdc|winpthread' <<<"$dlls"; then
    fail "$program.exe needs DLLs that do not come with Windows: $dlls"
  else
    echo "ok   $program.exe needs only Windows' own DLLs: $dlls"
  fi
done

# The native runner and game, the reference.
cmake --build "$out/host" --target watchpost-replay watchpost -j "$(nproc)" >/dev/null || exit 1
native=$out/host

# A throwaway wine prefix, quiet, with no desktop integration and no Mono or
# Gecko prompts; its first start makes it (some seconds).
work=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-wine.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Debian's 64-bit loader itself: /usr/bin/wine is a script that looks for a
# 32-bit wine first.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine)
XS_XVFB_PID=""
cleanup() {
  [ -n "$XS_XVFB_PID" ] && kill "$XS_XVFB_PID" 2>/dev/null
  wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The X server comes first: the prefix's desktop process, started with it,
# serves every window the programs make.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
XS_XVFB_PID=$!
display=""
for _ in $(seq 1 100); do
  display=$(tr -dc 0-9 <"$work/display" 2>/dev/null)
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || { echo "FAIL Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export DISPLAY=":$display"
prefix_start=$SECONDS
"$wine" wineboot -i >/dev/null 2>&1
echo "wine prefix made in $((SECONDS - prefix_start)) s ($("$wine" --version 2>/dev/null))"
nocr() { tr -d '\r'; }

# Standard output of both: the same words, statuses 0, 0 and 2.
for args in "--help" "--version" "--no-such-option"; do
  for program in watchpost watchpost-replay; do
    # shellcheck disable=SC2086
    win=$("$wine" "$exe/$program.exe" $args 2>&1 | nocr; echo "status ${PIPESTATUS[0]}")
    # shellcheck disable=SC2086
    lin=$("$native/$program" $args 2>&1; echo "status $?")
    if [ "$win" = "$lin" ]; then
      echo "ok   $program $args: as on Linux (${lin##*status }, $(($(wc -l <<<"$lin") - 1)) lines)"
    else
      fail "$program $args: differs from Linux:"
      diff <(echo "$lin") <(echo "$win") | head -n 6
    fi
  done
done

# The game itself replays a journal in real time (two minutes): it runs on
# SDL's dummy video driver beside the other checks (no sound driver named:
# wine's own audio, without a device here, leaves it silent).
"$native/watchpost-replay" tests/journals/catch.wpj --data "$native" --lines /dev/null \
  --frame-crcs "$work/native-catch.crc" >/dev/null
(cd "$out/host" && SDL_VIDEODRIVER=dummy env -u SDL_AUDIODRIVER "$wine" "../../$exe/watchpost.exe" \
  --replay ../../tests/journals/catch.wpj --frame-crcs "$work/game-catch.crc" >"$work/replay-game.out" 2>&1)&
game_pid=$!

# The journals, each path written a different way: relative, with a drive
# letter and backslashes, and with a drive letter and slashes.
for journal in tests/journals/*.wpj; do
  name=$(basename "$journal" .wpj)
  case $name in
    catch) lines=$out/replay-$name.lines; lines_arg=$lines ;;
    shots) lines=$work/replay-$name.lines; lines_arg="Z:${lines//\//\\}" ;;
    *) lines=$work/replay-$name.lines; lines_arg="Z:$lines" ;;
  esac
  rm -f "$lines"
  summary=$("$wine" "$exe/watchpost-replay.exe" "$journal" --data "$native" --lines "$lines_arg" | nocr | tail -n 1)
  reference=$("$native/watchpost-replay" "$journal" --data "$native" --lines /dev/null | tail -n 1)
  if ! cmp -s "tests/journals/$name.lines" "$lines"; then
    fail "$name: the Windows replay's lines (--lines $lines_arg) differ from tests/journals/$name.lines:"
    diff "tests/journals/$name.lines" "$lines" | head -n 6
  elif [ "${summary##* run hash }" != "${reference##* run hash }" ]; then
    fail "$name: frames differ from the native build's (run hash ${summary##* run hash }, native ${reference##* run hash })"
  else
    echo "ok   $name: $(wc -l <"$lines") lines as on x86-64 Linux, every frame too (${summary#summary: })"
  fi
done

# The random player: minutes of play, every agent's draw from glibc's rand.
minutes=${WATCHPOST_WINDOWS_MINUTES:-10}
win=$("$wine" "$exe/watchpost-replay.exe" --random-player 24 --minutes "$minutes" --data "$native" | nocr | tail -n 1)
lin=$("$native/watchpost-replay" --random-player 24 --minutes "$minutes" --data "$native" | tail -n 1)
if [ -n "$lin" ] && [ "${win##* run hash }" = "${lin##* run hash }" ]; then
  echo "ok   random player, $minutes minutes: run hash ${lin##* run hash } as on x86-64 Linux (${win#summary: })"
else
  fail "random player, $minutes minutes: run hash ${win##* run hash }, native ${lin##* run hash }"
fi

# The real window under Xvfb.
title_crc=$(sed -n 2p "$work/native-catch.crc")
bash tests/windows/window.sh "$wine" "$exe/watchpost.exe" "$native" "$work" "$title_crc" || status=1
if [ "${WATCHPOST_UPDATE_SCREENSHOTS:-}" = 1 ] && [ -s "$work/play.png" ]; then
  cp "$work/play.png" docs/screenshots/windows-wine.png
fi

if ! wait "$game_pid"; then
  fail "watchpost.exe --replay: status $?: $(tail -n 3 "$work/replay-game.out")"
elif ! cmp -s "$work/native-catch.crc" "$work/game-catch.crc"; then
  fail "watchpost.exe --replay catch.wpj: frame CRCs differ from the native runner's"
else
  echo "ok   watchpost.exe --replay catch.wpj on the dummy video driver: $(wc -l <"$work/game-catch.crc") frame CRCs as on x86-64 Linux"
fi

echo "windows tests: build ${build_time} s, whole $((SECONDS - start)) s"
exit $status
