#!/usr/bin/env bash
# The audio thread test alone with ThreadSanitizer (the tsan workflow): the mixer on SDL's
# audio thread against the main thread's sound requests and volume changes. Any
# ThreadSanitizer report fails it. Its figures land in build-tsan/figures.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash
bash scripts/provision.sh tsan
exec cmake --workflow --preset tsan
