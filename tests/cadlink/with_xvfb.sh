#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, optionally with an EWMH window manager
# (openbox), which the X11 back end of the CAD link needs for the window list and activation.
# Usage: with_xvfb.sh [--window-manager] COMMAND [ARGS...]
# Xvfb picks a free display number itself (-displayfd), so that test runs side by side never
# share a display, and does not reset when its last client leaves (-noreset), which would turn
# away the next one for a moment.
set -euo pipefail
window_manager=no
if [ "${1:-}" = --window-manager ]; then
    window_manager=yes
    shift
fi

display_file=$(mktemp)
xvfb_pid=
wm_pid=
wm_log=
cleanup() {
    set +e
    for pid in $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -f "$display_file" "$wm_log"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
    grep -q . "$display_file" && break
    sleep 0.05
done
display=$(head -n 1 "$display_file")
if [ -z "$display" ]; then
    echo "with_xvfb: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$display"
# Xvfb can name its display a moment before it takes connections.
for _ in $(seq 200); do
    xprop -root >/dev/null 2>&1 && break
    sleep 0.05
done
# Tells the tests that the display is theirs to type into.
export ZELKOVA_PRIVATE_DISPLAY=1

if [ "$window_manager" = yes ]; then
    wm_log=$(mktemp)
    openbox --sm-disable >"$wm_log" 2>&1 &
    wm_pid=$!
    ready=no
    for _ in $(seq 200); do
        # The client list appears once the window manager has taken over the display.
        if xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -q "window id"; then
            ready=yes
            break
        fi
        sleep 0.05
    done
    if [ "$ready" != yes ]; then
        echo "with_xvfb: the window manager did not start on $DISPLAY" >&2
        cat "$wm_log" >&2
        xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST_STACKING >&2 || true
        exit 1
    fi
fi

"$@"
