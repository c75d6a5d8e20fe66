#!/usr/bin/env bash
# A Windows program answers an option as the native one does: the same words on standard
# output and error (less wine's CRs) and the same status, which must be the one given.
#
#   options.sh WINE PROGRAM.exe NATIVE_PROGRAM STATUS OPTION...
set -uo pipefail
wine=$1 exe=$2 native=$3 want=$4
shift 4
win=$("$wine" "$exe" "$@" 2>&1 | tr -d '\r'; echo "status ${PIPESTATUS[0]}")
lin=$("$native" "$@" 2>&1; echo "status $?")
if [ "$win" != "$lin" ]; then
  echo "$(basename "$exe") $*: differs from Linux (${win##*status } under wine):" >&2
  diff <(echo "$lin") <(echo "$win") | head -n 20 >&2
  exit 1
fi
[ "${lin##*status }" = "$want" ] || { echo "$*: status ${lin##*status }, not $want (on both)" >&2; exit 1; }
echo "$(basename "$exe") $*: as on Linux (status $want, $(($(wc -l <<<"$lin") - 1)) lines)"
