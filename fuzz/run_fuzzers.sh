#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each for a given time.
# Usage: fuzz/run_fuzzers.sh SECONDS [TARGET...]
# A finding stops the run with a non-zero status; the input that found it is left in
# build/fuzz/artifacts/ to be kept as a regression fixture.
# Per target, optional: seeds in fuzz/seeds/TARGET/ and in the folders listed in
# fuzz/seeds/TARGET.dirs ($SHARED is the shared test-data folder), a dictionary
# fuzz/dict/TARGET.dict, and libFuzzer flags in fuzz/options/TARGET.options (one a line; they
# override the defaults below, e.g. a tighter -malloc_limit_mb or a larger -max_len).
# FUZZ_SKIP_BUILD=1 runs what is built (for several runs side by side).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true

build=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_FUZZERS=ON -DENABLE_SANITIZERS=ON -DBUILD_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(sed -n 's/^zelkova_add_fuzzer(\([a-z0-9_]*\) .*/\1/p' fuzz/CMakeLists.txt)
fi
[ "${FUZZ_SKIP_BUILD:-0}" = 1 ] || cmake --build "$build" --target "${targets[@]}"

shared=../shared/testdata
mkdir -p "$build/artifacts"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen

for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    seeds=()
    [ -d "fuzz/seeds/$target" ] && seeds+=("fuzz/seeds/$target")
    if [ -f "fuzz/seeds/$target.dirs" ]; then
        while read -r dir; do
            case "$dir" in ''|'#'*) continue ;; esac
            dir=${dir//\$SHARED/$shared}
            [ -d "$dir" ] && seeds+=("$dir")
        done < "fuzz/seeds/$target.dirs"
    fi
    dict=()
    [ -f "fuzz/dict/$target.dict" ] && dict=("-dict=fuzz/dict/$target.dict")
    options=()
    if [ -f "fuzz/options/$target.options" ]; then
        mapfile -t options < <(grep -v -e '^#' -e '^[[:space:]]*$' "fuzz/options/$target.options")
    fi
    echo "== $target: ${seconds}s ${options[*]}"
    log="$build/$target.log"
    status=0
    "$build/fuzz/$target" "$corpus" "${seeds[@]}" "${dict[@]}" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 "${options[@]}" \
        -artifact_prefix="$build/artifacts/$target-" >"$log" 2>&1 || status=$?
    grep -E '^(Done [0-9]+ runs|==[0-9]+==ERROR|SUMMARY)' "$log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log"
        echo "fuzz: $target found a problem (exit $status); the input is in $build/artifacts/"
        exit 1
    fi
done
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a finding"
