#!/usr/bin/env bash
# The virtual X server of the Windows window test (a CTest fixture), started as every
# end-to-end test starts its own (tests/e2e/x_session.bash).
#
#   xvfb.sh start|stop STATE
#
# start leaves the server running and writes its display (STATE/display, as :N) and process
# id (STATE/pid); stop ends that process.
set -uo pipefail
action=$1 work=$2
case $action in
  start)
    # shellcheck source=tests/e2e/x_session.bash
    source "$(dirname "$0")/../../e2e/x_session.bash"
    xs_need_tools
    mkdir -p "$work"
    xs_start_x || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
    echo "$XS_XVFB_PID" >"$work/pid"
    echo "$DISPLAY" >"$work/display"
    echo "Xvfb on $DISPLAY (process $XS_XVFB_PID)"
    ;;
  stop)
    [ -f "$work/pid" ] && kill "$(cat "$work/pid")" 2>/dev/null
    rm -f "$work/pid" "$work/display"
    ;;
  *) echo "usage: xvfb.sh start|stop STATE" >&2; exit 2 ;;
esac
