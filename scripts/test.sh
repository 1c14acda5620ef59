#!/usr/bin/env bash
# Installs what is missing, checks the format, builds a test tree with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test through ctest; then installs a Release build
# into a temporary prefix, makes the Debian package and checks both (scripts/check-install.sh);
# last, the Windows build with its tests and packages under Wine (scripts/windows/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

echo "== format check"
git ls-files -- '*.cpp' '*.h' | xargs -r clang-format-14 --dry-run -Werror

echo "== sanitizer build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENABLE_SANITIZERS=ON \
    -DWARNINGS_AS_ERRORS=ON -DBUILD_BENCHMARKS=ON
cmake --build build/asan

echo "== fuzz targets (short run; also proves the libraries build without the GUI)"
bash fuzz/run_fuzzers.sh "${FUZZ_SECONDS:-15}"

echo "== tests"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan --output-on-failure -j2 --timeout 300

echo "== install and Debian package"
bash scripts/check-install.sh

echo "== Windows: cross build, tests and packages under Wine"
bash scripts/windows/test.sh
