# Sourced: finding, photographing and closing top-level windows on the virtual X display with a
# window manager (tests/cadlink/with_xvfb.sh --window-manager).

# Prints the id of the first window whose caption holds TEXT, waiting up to SECONDS (default 60).
find_window() {
    local text=$1 seconds=${2:-60} id
    local deadline=$((SECONDS + seconds))
    while [ $SECONDS -lt $deadline ]; do
        for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
            if xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -qF "$text"; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.2
    done
    echo "no window whose caption holds \"$text\"; there are:" >&2
    for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        echo "  $id $(xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed 's/^[^=]*= //')" >&2
    done
    return 1
}

window_caption() {
    xprop -id "$1" _NET_WM_NAME | sed 's/^[^=]*= //'
}

# Saves the whole screen as PNG into the folder ZELKOVA_SCREENSHOTS names, when it is set.
screenshot() {
    if [ -n "${ZELKOVA_SCREENSHOTS:-}" ] && command -v import >/dev/null; then
        mkdir -p "$ZELKOVA_SCREENSHOTS"
        sleep 1 # the first paint
        import -display "$DISPLAY" -window root "$ZELKOVA_SCREENSHOTS/$1.png"
        echo "screenshot: $ZELKOVA_SCREENSHOTS/$1.png"
    fi
}

# Closes a window as a user does, through the window manager, and waits up to 20 seconds for
# the process PID to end; returns its exit status.
close_window() {
    local window=$1 pid=$2
    wmctrl -i -c "$window"
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the program did not end within 20 seconds after its window was closed" >&2
        kill "$pid"
        wait "$pid" 2>/dev/null
        return 1
    fi
    wait "$pid"
}
