#!/usr/bin/env bash
# The web build's site as a browser downloads it: its size, and gzipped file by file.
#
#   bash scripts/site-size.sh [SITE]       (default build-web/site, made by the web workflow)
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:-build-web/site}
[ -f "$site/index.html" ] || { echo "no site in $site (cmake --workflow --preset web makes it)" >&2; exit 1; }
size=$(find "$site" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.1f MB", s / 1e6 }')
gz=$(find "$site" -type f | while read -r f; do gzip -9c "$f" | wc -c; done | awk '{ s += $1 } END { printf "%.1f MB", s / 1e6 }')
echo "Site: $site/ ($size, $gz gzipped)"
