#!/usr/bin/env bash
# Audits the built web page (build-web/site/, from the web preset) for accessibility and best
# practices with Lighthouse from npm, driving Debian's Chromium headless, as a phone and as a
# desktop; prints the scores and every check that failed. Not part of the test run.
#
#   bash scripts/web-audit.sh     (after cmake --workflow --preset web)
set -euo pipefail
cd "$(dirname "$0")/.."
site=build-web/site
audit=build-web/audit
[ -f "$site/index.html" ] || { echo "no $site: run cmake --workflow --preset web first" >&2; exit 1; }

# Lighthouse, pinned, kept apart from the test's own node modules.
if [ ! -x "$audit/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$audit"
  echo '{ "private": true }' >"$audit/package.json"
  (cd "$audit" && npm install --no-audit --no-fund lighthouse@12.8.2 >/dev/null)
fi

port=${WATCHPOST_AUDIT_PORT:-8017}
node web/serve.mjs "$site" "$port" >/dev/null &
server=$!
trap 'kill $server' EXIT
sleep 1

for form in mobile desktop; do
  preset=()
  [ "$form" = desktop ] && preset=(--preset=desktop)
  CHROME_PATH=/usr/bin/chromium "$audit/node_modules/.bin/lighthouse" "http://localhost:$port/" "${preset[@]}" \
    --only-categories=accessibility,best-practices --output=json --output-path="$audit/$form.json" --quiet \
    --chrome-flags="--headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update --disable-sync"
  node -e '
    const r = require(process.argv[1]);
    const scores = Object.values(r.categories).map((c) => `${c.title} ${Math.round(c.score * 100)}`);
    console.log(`${process.argv[2]}: ${scores.join(", ")} (Lighthouse ${r.lighthouseVersion})`);
    for (const a of Object.values(r.audits)) {
      if (a.score !== null && a.score < 1 && ["binary", "numeric"].includes(a.scoreDisplayMode)) console.log(`  failed: ${a.id}: ${a.title}`);
    }' "$PWD/$audit/$form.json" "$form"
done
