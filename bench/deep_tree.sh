#!/usr/bin/env bash
# Makes a tree that defeats a naive folder walk and times the sub-folder scan over it, with the
# peak memory: a chain of DEPTH nested folders (deeper than a path may be long, and deeper than
# the open-file limit when the walk keeps a folder open per level), then SIBLINGS folders beside
# it that each hold a drawing. The scan must find every sibling and skip what it cannot read.
# Usage: bench/deep_tree.sh FOLDER_SCAN_BENCH [OUTDIR]
# DEPTH (default 3000) and SIBLINGS (default 200) set the shape; the open-file limit of the scan
# is lowered to 256 so that the deep chain meets it.
set -euo pipefail
bench=${1:?usage: deep_tree.sh FOLDER_SCAN_BENCH [OUTDIR]}
out=${2:-bench/data/deep_tree}
depth=${DEPTH:-3000}
siblings=${SIBLINGS:-200}

if [ ! -f "$out/.complete-$depth-$siblings" ]; then
    rm -rf "$out"
    mkdir -p "$out"
    # The chain first ("a" sorts and is usually listed before the siblings), made by relative
    # steps: no single path of it needs to fit in PATH_MAX.
    (
        cd "$out"
        mkdir a
        cd a
        for ((i = 1; i < depth; ++i)); do
            mkdir d
            cd d
        done
        : > bottom.dwg
    )
    for ((i = 0; i < siblings; ++i)); do
        mkdir -p "$out/s$i"
        : > "$out/s$i/part.dwg"
    done
    touch "$out/.complete-$depth-$siblings"
fi

log=$(mktemp)
(
    ulimit -n 256
    /usr/bin/time -v -o "$log" "$bench" --benchmark_counters_tabular=true "$out"
)
awk -F': ' '/Elapsed \(wall clock\)/ {print "wall time: " $2} /Maximum resident set size/ {printf "peak memory: %.1f MB\n", $2 / 1024}' "$log"
rm -f "$log"
