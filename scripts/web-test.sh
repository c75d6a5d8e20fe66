#!/usr/bin/env bash
# The web build's tests: builds it (scripts/web.sh), runs the city view's and the
# frame CRC's suites in WebAssembly, replays every committed journal in WebAssembly
# under node, which must give the native build's per-second lines exactly, and runs
# the browser end-to-end test (web/e2e.mjs) in headless Chromium.
#
# WATCHPOST_UPDATE_SCREENSHOTS=1 also copies the page's pictures to docs/screenshots/: web-page.png
# (the desktop page) and web-touch-DEVICE.png (a phone in portrait and landscape, a tablet).
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

bash scripts/web.sh
build_time=$((SECONDS - start))
status=0

# The suites of the code this build compiles with WebAssembly's SIMD (the city
# view's rows, the frame CRC's fold), compiled to WebAssembly themselves.
# (Emscripten's optimiser finds its JavaScript modules by NODE_PATH, as in web.sh.)
NODE_PATH=/usr/share/nodejs cmake --build build-web/wasm --target watchpost-web-tests -j "$(nproc)" >/dev/null
if node build-web/wasm/watchpost-web-tests.js >build-web/web-tests.log 2>&1; then
  echo "ok   the city view's and the frame CRC's suites in WebAssembly: $(grep -c '^\[       OK \]' build-web/web-tests.log) tests passed"
else
  echo "FAIL the city view's and the frame CRC's suites in WebAssembly:"
  grep -E 'Failure|FAILED|Expected|Which is|actual' build-web/web-tests.log | head -n 12
  status=1
fi

# The journals: the runner reads them and the data from the real file system.
# Its lines must be the committed ones, and its run hash (every line and the
# CRC of every frame shown) the native runner's.
cmake --build build-web/host --target watchpost-replay -j "$(nproc)" >/dev/null
for journal in tests/journals/*.wpj; do
  name=$(basename "$journal" .wpj)
  lines=build-web/replay-$name.lines
  summary=$(node build-web/wasm/watchpost-replay.js "$journal" --data build-web/data --lines "$lines" | tail -n 1)
  native=$(build-web/host/watchpost-replay "$journal" --data build-web/host --lines /dev/null | tail -n 1)
  if ! cmp -s "tests/journals/$name.lines" "$lines"; then
    echo "FAIL $name: the WebAssembly replay's lines differ from tests/journals/$name.lines:"
    diff "tests/journals/$name.lines" "$lines" | head -n 6
    status=1
  elif [ "${summary##* run hash }" != "${native##* run hash }" ]; then
    echo "FAIL $name: frames differ from the native build's (run hash ${summary##* run hash }, native ${native##* run hash })"
    status=1
  else
    echo "ok   $name: $(wc -l <"$lines") lines as on x86-64, every frame too (${summary#summary: })"
  fi
done

# The title screen as the native build shows it: its second frame, after the
# logo alone.
build-web/host/watchpost-replay tests/journals/catch.wpj --data build-web/host --lines /dev/null \
  --frame-crcs build-web/native-frames.crc >/dev/null
title=$(sed -n 2p build-web/native-frames.crc)
node web/e2e.mjs build-web/site "$title" build-web/e2e || status=1
# The game played by touch in the page, replayed by the native runner: the
# touches are the handheld's buttons in the journal, and the lines the same.
if [ -s build-web/e2e/touch.wpj ]; then
  build-web/host/watchpost-replay build-web/e2e/touch.wpj --data build-web/host \
    --lines build-web/e2e/touch-native.lines >/dev/null
  if cmp -s build-web/e2e/touch.lines build-web/e2e/touch-native.lines && [ -s build-web/e2e/touch.lines ]; then
    echo "ok   the touch game recorded in the page replays natively to its $(wc -l <build-web/e2e/touch.lines) lines"
  else
    echo "FAIL the touch game recorded in the page replays natively to other lines:"
    diff build-web/e2e/touch.lines build-web/e2e/touch-native.lines | head -n 6
    status=1
  fi
else
  echo "FAIL the page kept no journal of the touch game"
  status=1
fi
if [ "${WATCHPOST_UPDATE_SCREENSHOTS:-}" = 1 ]; then
  cp build-web/e2e/play.png docs/screenshots/web-page.png
  for device in phone-portrait phone-landscape tablet; do
    cp "build-web/e2e/touch-$device.png" "docs/screenshots/web-touch-$device.png"
  done
fi

# The documented `web.sh --serve`, on a port the system picks: the page and
# the WebAssembly with their types, and nothing outside the site.
WATCHPOST_WEB_PORT=0 bash scripts/web.sh --serve >build-web/serve.log 2>&1 &
serve_pid=$!
port=""
for _ in $(seq 1 600); do
  port=$(sed -n 's|^Watchpost on http://localhost:\([0-9]*\)/.*|\1|p' build-web/serve.log)
  [ -n "$port" ] && break
  kill -0 "$serve_pid" 2>/dev/null || break
  sleep 0.5
done
if [ -z "$port" ]; then
  echo "FAIL web.sh --serve never served: $(tail -n 5 build-web/serve.log)"
  status=1
else
  node web/serve_check.mjs "$port" || status=1
fi
kill "$serve_pid" 2>/dev/null
wait "$serve_pid" 2>/dev/null || true # ended by the kill above: status 143
# The server against malformed requests and a port in use, on a site of its own.
node web/serve_test.mjs >build-web/serve-test.log 2>&1 || {
  grep '^FAIL' build-web/serve-test.log
  status=1
}
tail -n 1 build-web/serve-test.log

echo "web tests: build ${build_time} s, whole $((SECONDS - start)) s"
exit $status
