#!/usr/bin/env bash
# Runs the Windows build of the CAD link test under Wine on a virtual X display.
# Usage: run_wine_test.sh BUILD_DIR TEST_EXE FAKE_CAD_EXE
# The Wine prefix lives in BUILD_DIR and is made on the first run (that takes a few seconds).
set -euo pipefail
build_dir=$(cd "$1" && pwd)
test_exe=$2
fake_cad_exe=$3

work=$(mktemp -d "$build_dir/wine-run.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Wine sees the Unix root as drive Z:.
windows_path() {
    local path
    path=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    printf 'Z:%s' "${path//\//\\}"
}

here=$(dirname "$0")
bash "$here/with_xvfb.sh" bash "$here/with_wine.sh" "$build_dir/wineprefix" \
    wine "$test_exe" "$(windows_path "$work")" "$(windows_path "$fake_cad_exe")"
