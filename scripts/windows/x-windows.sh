# Sourced: finding, photographing and closing top-level windows on the virtual X display with a
# window manager (tests/cadlink/with_xvfb.sh --window-manager).

# Prints the id of the first window whose caption holds TEXT, waiting up to SECONDS (default 60).
find_window() {
    local text=$1 seconds=${2:-60} id
    local deadline=$((SECONDS + seconds))
    while [ $SECONDS -lt $deadline ]; do
        for id in $(client_windows); do
            if window_caption "$id" | grep -qF "$text"; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.2
    done
    echo "no window whose caption holds \"$text\"; there are:" >&2
    for id in $(client_windows); do
        echo "  $id $(window_caption "$id")" >&2
    done
    return 1
}

# Prints the id of the library browser's main window, waiting up to 60 seconds. Its start-up
# window is captioned "Zelkova", and so is the main window until it shows a folder, when it takes
# the folder's caption: the first window with another caption is the main window, and one window
# alone captioned "Zelkova" for 10 seconds is a main window with no folder to show. (The start-up
# window may be gone before it is ever seen, so the search cannot start by waiting for it.)
find_main_window() {
    local deadline=$((SECONDS + 60)) ids id caption lone_since=
    while [ $SECONDS -lt $deadline ]; do
        ids=$(client_windows)
        for id in $ids; do
            caption=$(window_caption "$id")
            if [ -n "$caption" ] && [ "$caption" != '"Zelkova"' ]; then
                echo "$id"
                return 0
            fi
        done
        if [ "$(echo "$ids" | wc -w)" -eq 1 ]; then
            lone_since=${lone_since:-$SECONDS}
            if [ $((SECONDS - lone_since)) -ge 10 ]; then
                echo "$ids"
                return 0
            fi
        else
            lone_since=
        fi
        sleep 0.2
    done
    echo "no main window appeared; there are:" >&2
    for id in $(client_windows); do
        echo "  $id $(window_caption "$id")" >&2
    done
    return 1
}

# The ids of the top-level windows the window manager lists.
client_windows() {
    xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' || true
}

# The window's caption, quoted as xprop gives it; nothing when it has none yet or is gone.
window_caption() {
    xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^=]* = //p'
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

# Opens DRAWING with the Windows program PROGRAM under Wine, waits for the viewer whose caption
# holds CAPTION (with the drawing's size, which the caption gains once the drawing is loaded, so
# that the photograph shows the drawing), photographs it as SHOT and
# closes it as a user does; the program's output goes to LOG. LABEL names the viewer in what is
# said; a failure goes to the calling script's fail.
open_view_and_close() {
    local label=$1 program=$2 drawing=$3 caption=$4 shot=$5 log=$6 window pid
    wine "$program" "$(windows_path "$drawing")" >"$log" 2>&1 &
    pid=$!
    window=$(find_window "$caption") || { cat "$log" >&2; fail "the $label's window did not appear"; }
    echo "$label window: $(window_caption "$window")"
    screenshot "$shot"
    close_window "$window" "$pid" || fail "the $label did not end cleanly"
}
