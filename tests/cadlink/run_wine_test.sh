#!/usr/bin/env bash
# Runs the Windows build of the CAD link test under Wine on a virtual X display.
# Usage: run_wine_test.sh BUILD_DIR TEST_EXE FAKE_CAD_EXE
# The Wine prefix lives in BUILD_DIR and is made on the first run (that takes a few seconds).
set -euo pipefail
build_dir=$(cd "$1" && pwd)
test_exe=$2
fake_cad_exe=$3

export WINEPREFIX="$build_dir/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko: the test needs neither, and asking for them would hang without a network.
export WINEDLLOVERRIDES="mscoree,mshtml="

work=$(mktemp -d "$build_dir/wine-run.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Wine sees the Unix root as drive Z:.
windows_path() {
    local path
    path=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    printf 'Z:%s' "${path//\//\\}"
}

bash "$(dirname "$0")/with_xvfb.sh" bash -c '
    set -u
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        start=$(date +%s)
        wineboot --init >/dev/null 2>&1
        wineserver --wait
        echo "made the Wine prefix in $(( $(date +%s) - start )) s"
    fi
    wine "$1" "$2" "$3"
    rc=$?
    wineserver --kill
    exit $rc
' run_wine_test "$test_exe" "$(windows_path "$work")" "$(windows_path "$fake_cad_exe")"
