#!/usr/bin/env bash
# End to end under Wine on a virtual X display with a window manager, with Qt's windows platform
# and a Japanese system (code page 932): `zelkova.exe FILE.dxf` opens the viewer on the drawing;
# `zelkova.exe` in a folder it can write keeps its settings and folder list there, in Shift-JIS.
# Usage: end-to-end.sh BUILD_DIR QT_PREFIX
set -euo pipefail
build_dir=$(cd "$1" && pwd)
qt_prefix=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
source "$here/x-windows.sh"
ensure_wine_prefix
use_japanese_locale
unset QT_QPA_PLATFORM ZELKOVA_HOME ZELKOVA_CODEPAGE

work=$(mktemp -d "$build_dir/end-to-end.XXXXXX")
cleanup() {
    wineserver --kill 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "end-to-end: FAILED: $*" >&2
    exit 1
}

# A portable set-up: the program alone in a folder of its own (Qt and the runtime from WINEPATH).
program_dir="$work/ゼルコバ"
mkdir -p "$program_dir"
cp "$build_dir/app/zelkova.exe" "$program_dir/"

echo "-- the viewer on a drawing"
drawing="$work/図面 1.dxf"
printf '0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\n0\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n11\r\n200\r\n21\r\n100\r\n31\r\n0\r\n0\r\nCIRCLE\r\n8\r\n0\r\n10\r\n100\r\n20\r\n50\r\n30\r\n0\r\n40\r\n40\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n' >"$drawing"
open_view_and_close viewer "$program_dir/zelkova.exe" "$drawing" "図面 1.dxf ( 200 x 100 )" viewer "$work/viewer.log"

echo "-- settings and folder list beside the program, in Shift-JIS"
library="$work/部品 表"
mkdir -p "$library"
printf 'not a drawing' >"$library/block.dwg"
library_windows=$(windows_path "$library")
printf '%s\r\n' "$library_windows" | iconv -f UTF-8 -t CP932 >"$program_dir/ZelkovaTopDirs.txt"
list_before=$(od -An -tx1 "$program_dir/ZelkovaTopDirs.txt")
wine "$program_dir/zelkova.exe" >"$work/browser.log" 2>&1 &
pid=$!
window=$(find_main_window) || { cat "$work/browser.log" >&2; fail "the main window did not appear"; }
echo "main window: $(window_caption "$window")"
screenshot library-browser
close_window "$window" "$pid" || fail "the main window did not end cleanly"
ini="$program_dir/zelkova.ini"
[ -f "$ini" ] || fail "no zelkova.ini beside the program"
expected_line=$(printf 'topDir=%s' "$library_windows" | iconv -f UTF-8 -t CP932 | od -An -tx1 | tr -d ' \n')
grep -q "$expected_line" <(od -An -tx1 "$ini" | tr -d ' \n') \
    || fail "zelkova.ini does not hold the folder in Shift-JIS: $(iconv -f CP932 -t UTF-8 "$ini" | grep -i topdir)"
[ "$(od -An -tx1 "$program_dir/ZelkovaTopDirs.txt")" = "$list_before" ] \
    || fail "ZelkovaTopDirs.txt changed: $(od -c "$program_dir/ZelkovaTopDirs.txt" | head -n 3)"
echo "zelkova.ini and ZelkovaTopDirs.txt beside the program, the folder in Shift-JIS"
echo "end-to-end: passed"
