#!/usr/bin/env bash
# Cross-builds Zelkova for Windows x86-64 into build/windows (a Release tree with the tests and
# the Windows stand-ins), with Qt for Windows from scripts/windows/qt.sh and Debian's MinGW-w64
# compiler. Extra arguments go to `cmake --build` (for example `--target zelkova`).
# Usage: scripts/windows/build.sh [--target TARGET...]
set -euo pipefail
cd "$(dirname "$0")/../.."
qt_prefix=$(bash scripts/windows/qt.sh)
build_dir=${ZELKOVA_WINDOWS_BUILD:-build/windows}

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/windows/mingw-w64-x86_64-posix.cmake" \
    -DCMAKE_PREFIX_PATH="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=ON -DBUILD_TESTING=ON \
    "${launcher[@]}" >/dev/null
cmake --build "$build_dir" "$@"
