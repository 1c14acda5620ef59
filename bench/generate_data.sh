#!/usr/bin/env bash
# Generates the benchmark drawings into bench/data (never committed): 1,000,000 lines (172 MB),
# 300,000 mixed entities in R2000 and R2018 (109 MB each), a small plan, an empty drawing and
# a drawing of a million layers (26 MB, bench/many_layers.py).
# Usage: bench/generate_data.sh [GENERATOR] — the generator script defaults to
# ../shared/bench/gen_bench.py beside the project. It needs Debian's python3 with python3-ezdxf.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh bench
generator=${1:-../shared/bench/gen_bench.py}
mkdir -p bench/data
/usr/bin/python3 "$generator" --out bench/data
/usr/bin/python3 bench/many_layers.py bench/data/layers_1000000.dxf
