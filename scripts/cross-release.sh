#!/usr/bin/env bash
# The armel or arm64 build's benchmarks under qemu-user, as ratios: a measuring script.
#
#   bash scripts/cross-release.sh armel|arm64 --bench
#
# Brings build-ARCH/ up to date (the `ARCH` preset's Release build, the one whose tarball
# `cmake --workflow --preset ARCH` tests and packages; `bash scripts/provision.sh ARCH` first),
# then runs the benchmarks under the emulator five times, interleaved, and
# prints the city view and a whole drawn frame as ratios to SDL_SoftStretch
# measured in the same run: absolute times under emulation mean nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

arch="${1:?usage: cross-release.sh armel|arm64 --bench}"
case "$arch" in
  armel) qemu=qemu-arm ;;
  arm64) qemu=qemu-aarch64 ;;
  *) echo "Unknown architecture: $arch (armel or arm64)" >&2; exit 2 ;;
esac
if [ "${2:-}" != "--bench" ]; then
  echo "usage: cross-release.sh $arch --bench (the tarball: cmake --workflow --preset $arch)" >&2
  exit 2
fi
build="build-$arch"
sysroot="${XDG_CACHE_HOME:-$HOME/.cache}/watchpost/sysroot/$arch"
cmake --preset "$arch" >/dev/null
cmake --build --preset "$arch" --target watchpost_bench >/dev/null

# CPU time of the emulated program: the wall clock also counts whatever else
# the machine is doing.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$qemu" -L "$sysroot" "$build/watchpost_bench" \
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
