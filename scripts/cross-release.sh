#!/usr/bin/env bash
# Release build for armel or arm64: the game's package, and its benchmarks under qemu-user.
#
#   bash scripts/cross-release.sh armel|arm64 [--bench]
#
# Builds into build-ARCH-release/ with the real menu program's path and leaves
# watchpost-VERSION-Linux-ARCH.tar.gz there (one folder: the game, its tools
# and data/, for the handheld).
# With --bench it also runs the benchmarks under the emulator five times, interleaved, and
# prints the city view and a whole drawn frame as ratios to SDL_SoftStretch
# measured in the same run: absolute times under emulation mean nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.bash

arch="${1:?usage: cross-release.sh armel|arm64 [--bench]}"
case "$arch" in
  armel) compiler=g++-arm-linux-gnueabi; qemu=qemu-arm ;;
  arm64) compiler=g++-aarch64-linux-gnu; qemu=qemu-aarch64 ;;
  *) echo "Unknown architecture: $arch (armel or arm64)" >&2; exit 2 ;;
esac
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

bash scripts/install-deps.sh "$compiler" qemu-user
build="build-$arch-release"
bash scripts/cross-sysroot.sh "$arch" "$build"
cmake --preset "$arch-release" >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack -G TGZ >/dev/null && ls "$PWD"/watchpost-*-"$arch".tar.gz)

[ "${2:-}" = "--bench" ] || exit 0
# CPU time of the emulated program: the wall clock also counts whatever else
# the machine is doing.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$qemu" -L "$build/sysroot" "$build/watchpost_bench" \
  --benchmark_filter='RenderCityView|SoftStretch|DrawnFrame' --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null > "$build/bench.csv"
awk -F, '
  $1 ~ /_median"$/ { name = $1; gsub(/"|_median/, "", name); cpu[name] = $4; label[name] = $8; gsub(/"/, "", label[name]) }
  END {
    printf "%-34s %10s  %s\n", "benchmark (median of 5, CPU time)", "us", "ratio to SDL_SoftStretch"
    for (i = 0; i < 4; i++) {
      n = "BM_RenderCityView/" i; s = "BM_SoftStretch/" i
      printf "%-34s %10.1f  %.2f (stretch %.1f us, %s)\n", n, cpu[n], cpu[n] / cpu[s], cpu[s], label[n]
    }
    for (i = 0; i < 4; i++) {
      n = "BM_DrawnFrame768Pedestrians/" i; s = "BM_SoftStretch/1"
      printf "%-34s %10.1f  %.2f (one stretch at zoom 1, %s)\n", n, cpu[n], cpu[n] / cpu[s], label[n]
    }
  }' "$build/bench.csv"
