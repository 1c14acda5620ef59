#!/usr/bin/env bash
# Times `zelkova-cli info` of one drawing with the Linux build and with the Windows build under
# Wine, in alternation, and prints the fastest wall and CPU time of each and their ratio.
# The Wine server is started first and kept running, so that its start-up (a second or more, and
# paid once after each login by a Windows user's programs too) is not counted against the drawing.
# Usage: bench/wine_vs_linux.sh LINUX_CLI WINDOWS_BUILD_DIR QT_PREFIX DRAWING [RUNS]
#   e.g. bench/wine_vs_linux.sh build/release/cli/zelkova-cli build/windows \
#        "$(scripts/windows/qt.sh)" bench/data/mixed_r2000.dxf 5
set -euo pipefail
if [ $# -lt 4 ]; then
    sed -n '2,9p' "$0" >&2
    exit 2
fi
linux_cli=$(realpath "$1")
build_dir=$(cd "$2" && pwd)
qt_prefix=$3
drawing=$(realpath "$4")
runs=${5:-5}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/windows/wine-env.sh"
ensure_wine_prefix
windows_cli="$build_dir/cli/zelkova-cli.exe"
[ -f "$windows_cli" ] || { echo "no $windows_cli: build the Windows tree first" >&2; exit 1; }

times=$(mktemp)
trap 'rm -f "$times"; wineserver -k 2>/dev/null || true' EXIT
# The server leaves for the background, but keeps any output it is given open for as long as it runs.
wineserver -p >/dev/null 2>&1
wine "$windows_cli" --version >/dev/null 2>&1 || true
# Prints "wall cpu" of one run of the command.
measure() {
    /usr/bin/time -f '%e %U %S' -o "$times" "$@" >/dev/null 2>&1
    awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' "$times"
}

best_linux_wall=999999 best_linux_cpu=999999 best_wine_wall=999999 best_wine_cpu=999999
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b) ? a : b }'; }
for run in $(seq "$runs"); do
    read -r wall cpu < <(measure "$linux_cli" info "$drawing")
    echo "run $run linux: wall $wall s, cpu $cpu s"
    best_linux_wall=$(smaller "$wall" "$best_linux_wall")
    best_linux_cpu=$(smaller "$cpu" "$best_linux_cpu")
    # Wine's own processes do part of the work (the server answers every file call), so the CPU
    # time of the wine process alone is a lower bound.
    read -r wall cpu < <(measure wine "$windows_cli" info "$(windows_path "$drawing")")
    echo "run $run wine:  wall $wall s, cpu $cpu s"
    best_wine_wall=$(smaller "$wall" "$best_wine_wall")
    best_wine_cpu=$(smaller "$cpu" "$best_wine_cpu")
done
awk -v lw="$best_linux_wall" -v lc="$best_linux_cpu" -v ww="$best_wine_wall" -v wc="$best_wine_cpu" 'BEGIN {
    printf "fastest of %s: linux wall %.3f s cpu %.3f s; wine wall %.3f s cpu %.3f s\n", ARGV[1], lw, lc, ww, wc
    printf "wine / linux: wall %.2fx, cpu %.2fx\n", ww / lw, wc / lc
}' "$runs"
