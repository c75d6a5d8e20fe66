#!/usr/bin/env bash
# Remakes docs/cost-curve.csv and docs/cost-curve.png: a 60-minute game with no
# shots, kept going past its catches so the threats fill the agent table; per
# game minute the mean cost of drawing a frame and of one tick (Release build).
#
#   bash scripts/cost-curve.sh [MINUTES [FOLDER]]   (defaults: 60 minutes, docs/)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
out=${2:-docs}
case "$minutes" in
  '' | *[!0-9]*) echo "usage: bash scripts/cost-curve.sh [MINUTES [FOLDER]]" >&2; exit 2 ;;
esac
mkdir -p "$out"
out=$(realpath "$out")
source scripts/ccache.bash

bash scripts/install-deps.sh gnuplot-nox
build=build
cmake --preset release >/dev/null
cmake --build "$build" -j "$(nproc)" --target watchpost-costcurve gamedata
(cd "$build" && ./watchpost-costcurve "$out/cost-curve.csv" "$minutes")

gnuplot <<PLOT
set terminal pngcairo size 800,450 font "DejaVu Sans,10"
set output "$out/cost-curve.png"
set datafile separator ","
set key top left
set xlabel "game minute (no shots; catches ignored)"
set ylabel "microseconds"
set y2label "agents in use"
set ytics nomirror
set y2tics
set yrange [0:*]
set y2range [0:1100]
set grid
plot "$out/cost-curve.csv" using 1:6 with linespoints title "drawing a frame", \
     "" using 1:7 with linespoints title "one tick", \
     "" using 1:2 axes x1y2 with lines dashtype 2 title "agents in use (right)"
PLOT
echo "wrote $out/cost-curve.csv and $out/cost-curve.png"
