#!/usr/bin/env bash
# Drawing costs on this machine as ratios measured in one run: the city view
# against a plain 320x240 copy and against SDL_SoftStretch of the same area,
# and a whole drawn frame (768 pedestrians) against one stretch at 100x.
#
#   bash scripts/view-bench.sh [REPETITIONS]   (default 5; medians, interleaved)
#
# The Release build of the benchmarks (the bench preset, build-bench/); the
# ARM builds' figures come from scripts/cross-release.sh ARCH --bench.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash
repetitions=${1:-5}
# Medians need two runs at least: with one, the benchmark library reports no aggregates.
case "$repetitions" in
  '' | *[!0-9]* | 0 | 1) echo "usage: bash scripts/view-bench.sh [REPETITIONS] (2 or more)" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh >/dev/null
cmake --preset bench >/dev/null
cmake --build build-bench -j "$(nproc)" --target watchpost_bench >/dev/null
echo "load: $(uptime | sed 's/.*load average: //')"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build-bench/watchpost_bench \
  --benchmark_filter='RenderCityView|PlainCopy|SoftStretch|DrawnFrame' --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null >build-bench/view-bench.csv
awk -F, -v n="$repetitions" '
  $1 ~ /_median"$/ { name = $1; gsub(/"|_median/, "", name); cpu[name] = $4; label[name] = $8; gsub(/"/, "", label[name]) }
  END {
    copy = cpu["BM_PlainCopy"]
    if (copy == 0) { print "view-bench: no medians in build-bench/view-bench.csv" > "/dev/stderr"; exit 1 }
    printf "plain copy of 320x240 pixels: %.2f us (median of %d, CPU time)\n", copy, n
    for (i = 0; i < 4; i++) {
      c = "BM_RenderCityView/" i; s = "BM_SoftStretch/" i
      printf "city view, %s: %6.1f us = %5.2f x plain copy, %.2f x SDL_SoftStretch of the same area\n",
        label[c], cpu[c], cpu[c] / copy, cpu[c] / cpu[s]
    }
    for (i = 0; i < 4; i++) {
      f = "BM_DrawnFrame768Pedestrians/" i
      printf "whole drawn frame, %s: %6.1f us = %.2f x one SDL_SoftStretch at zoom 1\n", label[f], cpu[f], cpu[f] / cpu["BM_SoftStretch/1"]
    }
  }' build-bench/view-bench.csv
