#!/usr/bin/env bash
# Runs every test program of the Windows build under Wine, each once, and prints its counts; exits
# non-zero when any fails. The programs run on Qt's windows platform on a virtual X display with
# a window manager (tests/cadlink/with_xvfb.sh --window-manager, as scripts/windows/test.sh does):
# under Wine the offscreen platform finds no fonts (it looks for them in Qt's own folder), so no
# text would be drawn; and without a window manager Wine's X11 driver waits two seconds at every
# window it hides for a window manager that never answers (the viewer's tests took 81 s, 5 s with
# one).
# Usage: run-tests.sh BUILD_DIR QT_PREFIX
set -uo pipefail
build_dir=$(cd "$1" && pwd)
qt_prefix=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
ensure_wine_prefix

logs=$build_dir/test-logs
rm -rf "$logs"
mkdir -p "$logs"
# The programs' users run Japanese Windows (system code page 932).
use_japanese_locale

failed=0
passed_total=0
skipped_total=0
# Runs one test program: NAME, then the command.
run_one() {
    local name=$1
    shift
    rm -f "$logs/$name.qtest.txt"
    local log=$logs/$name.log
    local start=$SECONDS
    (cd "$build_dir" && timeout 600 "$@") >"$log" 2>&1
    local rc=$?
    local passed skipped
    # GoogleTest: "[  PASSED  ] N tests." and "[  SKIPPED ] N tests"; Qt Test: "Totals: ...".
    if [ -f "$logs/$name.qtest.txt" ]; then
        cat "$logs/$name.qtest.txt" >>"$log"
    fi
    passed=$(tr -d '\r' <"$log" | sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p; s/^Totals: \([0-9]*\) passed.*/\1/p' | tail -n 1)
    skipped=$(tr -d '\r' <"$log" | sed -n 's/^\[  SKIPPED \] \([0-9]*\) test.*/\1/p; s/^Totals: .* \([0-9]*\) skipped.*/\1/p' | tail -n 1)
    passed_total=$((passed_total + ${passed:-0}))
    skipped_total=$((skipped_total + ${skipped:-0}))
    if [ $rc -eq 0 ]; then
        printf '  %-34s passed %4s, skipped %3s  (%d s)\n' "$name" "${passed:-?}" "${skipped:-0}" $((SECONDS - start))
    else
        failed=$((failed + 1))
        printf '  %-34s FAILED (exit %d), log: %s\n' "$name" $rc "$log"
        tr -d '\r' <"$log" | grep -aE '^\[  FAILED  \] [A-Z]|^FAIL!|failure location|Failure$' | head -n 40 | sed 's/^/      /'
    fi
}

while read -r program; do
    [ -n "$program" ] || continue
    name=$(basename "$program" .exe)
    options=(-platform windows)
    # Qt Test writes its report only into a file under Wine.
    if x86_64-w64-mingw32-objdump -p "$program" | grep 'DLL Name: Qt6Test.dll' >/dev/null; then
        options+=(-o "$(windows_path "$logs/$name.qtest.txt"),txt")
    fi
    run_one "$name" wine "$program" "${options[@]}"
done <"$build_dir/test-programs.txt"

# The legacy code page chosen by the environment rather than by the system.
text_tests=$(grep '/text_tests.exe$' "$build_dir/test-programs.txt" || true)
if [ -n "$text_tests" ]; then
    run_one text_tests.codepage_1252 env ZELKOVA_CODEPAGE=1252 wine "$text_tests" \
        --gtest_filter='CodePageFromEnvironment.*'
fi

wineserver --kill 2>/dev/null
echo "windows tests: $passed_total passed, $skipped_total skipped, $failed programs failed (logs in $logs)"
[ $failed -eq 0 ]
