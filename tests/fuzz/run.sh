#!/usr/bin/env bash
# The fuzzing run of a built fuzz preset (CTest's fuzz_run, and scripts/fuzz.sh): replays every
# kept crash input, then fuzzes each target for SECONDS, all side by side, from seeds made of the
# generated data and the hand-made cases in fuzz/seeds/. A crash input is copied into
# fuzz/regressions/<target>/ and the run fails. With --long it also samples each target's
# resident memory once a minute (docs/TESTING.md, "Long runs").
#
#   bash tests/fuzz/run.sh BUILD [--long] [SECONDS [TARGET...]]
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD [--long] [SECONDS [TARGET...]]}" && pwd)
shift
cd "$(dirname "$0")/../.."
long=0
if [ "${1:-}" = --long ]; then
  long=1
  shift
fi
seconds=${1:-60}
[ $# -gt 0 ] && shift
# One line per target (fuzz/<target>.cpp); a new target is one more line.
targets=(
  map_fuzzer
  data_file_fuzzer
  journal_fuzzer
)
[ $# -gt 0 ] && targets=("$@")

# Options per target: the map records stop at 128, so longer inputs add nothing.
options_for() {
  case $1 in
    map_fuzzer) echo "-max_len=645" ;;
    # The game greets its serial cable on standard output at every start;
    # the target turns leak checks off (see its opening comment).
    journal_fuzzer) echo "-close_fd_mask=1 -detect_leaks=0" ;;
    *) echo "" ;;
  esac
}

# Seeds from the generated data: each file behind the byte that picks its role.
generated_seeds() {
  local target=$1 corpus=$2 data=$build/data
  case $target in
    data_file_fuzzer)
      local role file
      for entry in 0:logoscreen.bmp 1:font4x6.bmp 2:citee2.bmp 3:charseq.bmp 4:aimap.bmp \
                   5:camera_in.wav 5:camera_out.wav 5:twang.wav; do
        role=${entry%%:*}
        file=${entry#*:}
        { printf "\\x0$role"; cat "$data/$file"; } >"$corpus/generated-$file"
      done
      ;;
    journal_fuzzer)
      # The regression journals, whole (byte 0: 0) and as records behind a
      # header the target makes (byte 0: 1).
      local journal name skip
      for journal in tests/journals/*.wpj; do
        name=$(basename "$journal" .wpj)
        { printf '\x00'; cat "$journal"; } >"$corpus/whole-$name"
        skip=$((8 + 2 + 1 + $(od -An -tu1 -j10 -N1 "$journal") + 8 + 11))
        { printf '\x01'; tail -c +$((skip + 1)) "$journal"; } >"$corpus/records-$name"
      done
      ;;
    # The map target draws on the generated AI map itself (its seeds with ground byte 1).
    *) ;;
  esac
}


mkdir -p "$build/logs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failed=0

# Every input that once crashed a target must run clean now.
for target in "${targets[@]}"; do
  kept=(fuzz/regressions/"$target"/*)
  [ -e "${kept[0]}" ] || continue
  if ! "$build/$target" "${kept[@]}" >"$build/logs/$target-regressions.log" 2>&1; then
    echo "fuzz: $target fails on a kept crash input; see $build/logs/$target-regressions.log" >&2
    tail -n 30 "$build/logs/$target-regressions.log" >&2
    failed=1
  else
    echo "fuzz: $target: ${#kept[@]} kept crash inputs replayed clean"
  fi
done

pids=()
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  artifacts=$build/artifacts/$target
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  generated_seeds "$target" "$corpus"
  # shellcheck disable=SC2046
  "$build/$target" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" $(options_for "$target") "$corpus" "fuzz/seeds/$target" \
    >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done

# The memory of each running target, once a minute: minute, VmRSS in kB, and
# the executions of its last progress line. Each minute's sample is taken 5 s
# before the minute ends, so the last one still finds the targets running.
sample_memory() {
  local minute=0 i target rss runs start now
  start=$(date +%s)
  for target in "${targets[@]}"; do : >"$build/logs/$target-rss.txt"; done
  while :; do
    minute=$((minute + 1))
    now=$(date +%s)
    [ $((start + 60 * minute - 5)) -le "$now" ] || sleep $((start + 60 * minute - 5 - now))
    local alive=0
    for i in "${!targets[@]}"; do
      target=${targets[$i]}
      rss=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/${pids[$i]}/status" 2>/dev/null) || rss=
      [ -n "$rss" ] || continue
      alive=1
      runs=$(sed -n 's/^#\([0-9][0-9]*\)[[:space:]].*/\1/p' "$build/logs/$target.log" | tail -n 1)
      printf '%s\t%s\t%s\n' "$minute" "$rss" "${runs:-?}" >>"$build/logs/$target-rss.txt"
    done
    [ "$alive" -eq 1 ] || return 0
  done
}
sampler=
if [ "$long" -eq 1 ]; then
  sample_memory &
  sampler=$!
fi

: >"$build/figures.txt"
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$target.log" | tail -n 1)
  # A run stopped from outside prints no final figures; its last progress line counts.
  [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9][0-9]*\)[[:space:]].*/\1/p' "$build/logs/$target.log" | tail -n 1)
  if [ "$status" -ne 0 ]; then
    mkdir -p "fuzz/regressions/$target"
    found=()
    for crash in "$build/artifacts/$target"/*; do
      [ -e "$crash" ] || continue
      cp "$crash" "fuzz/regressions/$target/"
      found+=("fuzz/regressions/$target/$(basename "$crash")")
    done
    if [ ${#found[@]} -eq 0 ] && [ "$status" -gt 128 ]; then
      echo "fuzz: $target was stopped by signal $((status - 128)) after ${runs:-?} executions, with no crash found" >&2
    fi
    echo "fuzz: $target FAILED (status $status) after ${runs:-?} executions; kept ${found[*]:-nothing}" >&2
    grep -m 1 -A 20 -E '^==[0-9]+==ERROR|runtime error|deadly signal|Timeout|out-of-memory' "$build/logs/$target.log" >&2 || \
      tail -n 20 "$build/logs/$target.log" >&2
    failed=1
    printf '%s\t%s executions in %s s\tFAILED\n' "$target" "${runs:-?}" "$seconds" >>"$build/figures.txt"
  else
    printf '%s\t%s executions in %s s\tno crash\n' "$target" "${runs:-?}" "$seconds" >>"$build/figures.txt"
  fi
done
if [ -n "$sampler" ]; then
  kill "$sampler" 2>/dev/null || true
  wait "$sampler" 2>/dev/null || true
  for target in "${targets[@]}"; do
    # Minute 1, then every tenth: "RSS 41 MB at 1 min (12345 runs), ...".
    line=$(awk -F '\t' '$1 == 1 || $1 % 10 == 0 { printf "%s%d MB at %d min (%s runs)", sep, $2 / 1024, $1, $3; sep = ", " }' \
      "$build/logs/$target-rss.txt")
    peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$build/logs/$target.log" | tail -n 1)
    printf '%s\tresident memory %s; peak %s MB\n' "$target" "${line:-not sampled}" "${peak:-?}" >>"$build/figures.txt"
  done
fi
sed 's/^/fuzz: /' "$build/figures.txt"
exit "$failed"
