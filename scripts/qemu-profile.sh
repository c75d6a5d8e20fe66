#!/usr/bin/env bash
# Where the armel build's time goes under qemu-arm: guest instructions by function, one benchmark less another.
#
#   bash scripts/qemu-profile.sh [WORK [BASE [TOP]]]
#     WORK, BASE: --benchmark_filter patterns of bench/view_bench.cpp
#     (default 'BM_DrawnFrame768Pedestrians/1$', the frame at 200x, less
#     'BM_PlainCopy$'); TOP: how many functions to print (default 30).
#
# Runs the armel Release benchmarks (build-armel/, made by `cmake --workflow
# --preset armel` or scripts/cross-release.sh armel --bench) under qemu-arm with its translation log
# (-d in_asm,exec,nochain): every translated block's length, and every
# entry into a block, whose address is then named from the symbols of the
# program and of the libraries the dynamic loader reports. Each benchmark
# runs eleven repetitions of one iteration; the difference per repetition
# leaves the benchmark library's own work out. Instruction counts do not
# depend on the machine's load, but neither are they time: under emulation a
# memory access or a soft-float library call costs more than an ALU step.
# The logs are large (some 30 MB an iteration); they go to a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
work_filter=${1:-'BM_DrawnFrame768Pedestrians/1$'}
base_filter=${2:-'BM_PlainCopy$'}
top=${3:-30}
build=build-armel
sysroot="${XDG_CACHE_HOME:-$HOME/.cache}/watchpost/sysroot/armel"
[ -x "$build/watchpost_bench" ] || { echo "qemu-profile: no $build/watchpost_bench (bash scripts/cross-release.sh armel --bench)" >&2; exit 2; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/watchpost-qemu-profile.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Where the loader put each library (qemu-user's layout is the same from run to run).
qemu-arm -E LD_DEBUG=files -L "$sysroot" "$build/watchpost_bench" --benchmark_filter=NONE 2>&1 |
  grep -B1 'base:' | grep -v '^--' | paste - - |
  sed -E 's/.*file=([^ ]+) .*base: (0x[0-9a-f]+) +size: (0x[0-9a-f]+).*/\1 \2 \3/' >"$tmp/libraries"
for side in work base; do
  filter=$work_filter
  [ "$side" = base ] && filter=$base_filter
  qemu-arm -d in_asm,exec,nochain -D "$tmp/$side.log" -L "$sysroot" "$build/watchpost_bench" \
    --benchmark_filter="$filter" --benchmark_min_time=0.000001 --benchmark_repetitions=11 >/dev/null 2>&1
done

python3 - "$tmp" "$build" "$top" "$work_filter" "$base_filter" "$sysroot" <<'PY'
import bisect, collections, os, re, subprocess, sys
tmp, build, top, work_filter, base_filter, sysroot = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5], sys.argv[6]

def symbols(path, base):
    out = subprocess.run(['arm-linux-gnueabi-nm', '-C', '--defined-only', path], capture_output=True, text=True).stdout
    if not out.strip():  # stripped: the dynamic symbols only
        out = subprocess.run(['arm-linux-gnueabi-nm', '-C', '-D', '--defined-only', path],
                             capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        parts = line.split(' ', 2)
        if len(parts) == 3 and parts[1] in 'tTwWiI':
            found.append((int(parts[0], 16) + base, parts[2]))
    found.sort()
    return [a for a, _ in found], [n for _, n in found]

regions = []
for line in open(os.path.join(tmp, 'libraries')):
    name, base, size = line.split()
    hits = subprocess.run(['find', sysroot, '-name', name], capture_output=True, text=True).stdout.split()
    if hits:
        regions.append((int(base, 16), int(base, 16) + int(size, 16), name, *symbols(hits[0], int(base, 16))))
# The program itself, a position-independent executable qemu-user loads at 0x40000000.
regions.append((0x40000000, 0x41000000, 'watchpost_bench',
                *symbols(os.path.join(build, 'watchpost_bench'), 0x40000000)))

def name(pc):
    for low, high, lib, addresses, names in regions:
        if low <= pc < high:
            i = bisect.bisect_right(addresses, pc) - 1
            return lib + ': ' + (names[i] if i >= 0 else '?')
    return '?'

def count(log):
    lengths, entries = {}, collections.Counter()
    start, n = None, 0
    with open(log, errors='replace') as f:
        for line in f:
            if line.startswith('IN:'):
                start, n = None, 0
            elif line.startswith('0x'):
                if start is None:
                    start = int(line.split(':')[0], 16)
                n += 1
            elif line.startswith('Trace'):
                if start is not None and n:
                    lengths[start] = n
                    start = None
                entries[int(line.split('[')[1].split('/')[1], 16)] += 1
    by_name, names = collections.Counter(), {}
    for pc, times in entries.items():
        if pc not in names:
            names[pc] = name(pc)
        by_name[names[pc]] += times * lengths.get(pc, 1)
    return by_name

work = count(os.path.join(tmp, 'work.log'))
base = count(os.path.join(tmp, 'base.log'))
difference = {k: (work.get(k, 0) - base.get(k, 0)) / 11 for k in set(work) | set(base)}
print(f'guest instructions per iteration, {work_filter} less {base_filter}: {round(sum(difference.values()))}')
for k, v in sorted(difference.items(), key=lambda kv: -abs(kv[1]))[:top]:
    print(f'{v:10.0f}  {k[:120]}')
PY
