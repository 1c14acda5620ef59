#!/usr/bin/env bash
# Installs what is missing, builds a Release tree and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build cadlink
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build/release
if [ -x build/release/app/zelkova ]; then
    exec build/release/app/zelkova "$@"
fi
exec build/release/cli/zelkova-cli --help
