#!/usr/bin/env bash
# Times `zelkova-cli render` on the hostile drawings of hostile_shapes.py and records the wall
# time, the peak memory and the exit status per shape, one table row each.
# Usage: bench/hostile_shapes.sh ZELKOVA_CLI [OUTDIR] [--scale S]
# Each run is cut off after TIMEOUT seconds (default 120) and may use at most MEMORY_KB of
# address space (default 8 GiB), so that a slow or greedy old build can be measured safely.
set -uo pipefail
cli=${1:?usage: hostile_shapes.sh ZELKOVA_CLI [OUTDIR] [--scale S]}
out=${2:-bench/data/hostile}
shift $(($# < 2 ? $# : 2))
timeout_seconds=${TIMEOUT:-120}
memory_kb=${MEMORY_KB:-8388608}
here=$(cd "$(dirname "$0")" && pwd)

python3 "$here/hostile_shapes.py" "$out" "$@"
printf '| shape | size | time (s) | peak memory (MB) | exit | message |\n|---|---|---|---|---|---|\n'
for dxf in "$out"/*.dxf; do
    name=$(basename "$dxf" .dxf)
    size=$(du -h "$dxf" | cut -f1)
    log=$(mktemp)
    err=$(mktemp)
    (
        ulimit -v "$memory_kb"
        exec /usr/bin/time -v -o "$log" timeout "$timeout_seconds" \
            "$cli" render "$dxf" -o "$out/$name.png" --size 1920x1080
    ) >/dev/null 2>"$err"
    status=$?
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + t[i]; print s}' "$log")
    peak=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$log")
    if [ "$status" = 124 ]; then
        seconds="> $timeout_seconds"
    fi
    message=$(grep -v -e '^Command' -e 'XDG_RUNTIME_DIR' "$err" | sed "s|$out/||g" | tr '\r\n' '^ ' | cut -c1-160)
    printf '| %s | %s | %s | %s | %s | %s |\n' "$name" "$size" "$seconds" "$peak" "$status" "$message"
    rm -f "$log" "$err"
done
