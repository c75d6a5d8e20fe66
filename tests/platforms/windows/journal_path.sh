#!/usr/bin/env bash
# Windows paths on the runner's command line: a journal read and its lines written through
# one spelling of a path gives the committed lines (the run hash is the journal tests').
#
#   journal_path.sh WINE RUNNER.exe DATA SOURCE WORK relative|drive-backslashes|drive-slashes
set -uo pipefail
wine=$1 exe=$2 data=$3 source=$4 work=$5 spelling=$6
name=shots
rm -rf "$work" && mkdir -p "$work/journals" || exit 1
cp "$source/tests/journals/$name.wpj" "$work/journals/" || exit 1
lines=$work/$name.lines
cd "$work" || exit 1
case $spelling in
  relative) journal_arg=journals/$name.wpj lines_arg=$name.lines ;;
  drive-backslashes) journal_arg="Z:${work//\//\\}\\journals\\$name.wpj" lines_arg="Z:${lines//\//\\}" ;;
  drive-slashes) journal_arg="Z:$work/journals/$name.wpj" lines_arg="Z:$lines" ;;
  *) echo "unknown spelling $spelling" >&2; exit 2 ;;
esac
"$wine" "$exe" "$journal_arg" --data "$data" --lines "$lines_arg" >"$work/out" 2>&1 ||
  { echo "the runner failed on $journal_arg --lines $lines_arg: $(tail -n 3 "$work/out")" >&2; exit 1; }
if ! cmp -s "$source/tests/journals/$name.lines" "$lines"; then
  echo "$journal_arg --lines $lines_arg: the lines differ from tests/journals/$name.lines:" >&2
  diff "$source/tests/journals/$name.lines" "$lines" | head -n 6 >&2
  exit 1
fi
echo "$journal_arg --lines $lines_arg: $(wc -l <"$lines") lines as committed"
