#!/usr/bin/env bash
# Runs every test program of the Windows build under Wine, each once, on the offscreen platform,
# and prints its counts; exits non-zero when any fails. Run on a virtual X display
# (tests/cadlink/with_xvfb.sh), as scripts/windows/test.sh does.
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
export QT_QPA_PLATFORM=offscreen
# The system code page of a Japanese Windows (932): Wine takes it from LC_ALL, even where the
# Linux locale itself is not installed.
japanese=(env LC_ALL=ja_JP.UTF-8)

failed=0
passed_total=0
skipped_total=0
# Runs one test program: NAME, then the command.
run_one() {
    local name=$1
    shift
    local log=$logs/$name.log
    local start=$SECONDS
    (cd "$build_dir" && timeout 600 "$@") >"$log" 2>&1
    local rc=$?
    local passed skipped
    # GoogleTest: "[  PASSED  ] N tests." and "[  SKIPPED ] N tests"; Qt Test: "Totals: ...".
    passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p; s/^Totals: \([0-9]*\) passed.*/\1/p' "$log" | tail -n 1)
    skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) test.*/\1/p; s/^Totals: .* \([0-9]*\) skipped.*/\1/p' "$log" | tail -n 1)
    passed_total=$((passed_total + ${passed:-0}))
    skipped_total=$((skipped_total + ${skipped:-0}))
    if [ $rc -eq 0 ]; then
        printf '  %-34s passed %4s, skipped %3s  (%d s)\n' "$name" "${passed:-?}" "${skipped:-0}" $((SECONDS - start))
    else
        failed=$((failed + 1))
        printf '  %-34s FAILED (exit %d), log: %s\n' "$name" $rc "$log"
        grep -E '^\[  FAILED  \]|^FAIL!|Loc: ' "$log" | head -n 40 | sed 's/^/      /'
    fi
}

while read -r program; do
    [ -n "$program" ] || continue
    name=$(basename "$program" .exe)
    run_one "$name" "${japanese[@]}" wine "$program"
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
