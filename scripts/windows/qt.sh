#!/usr/bin/env bash
# Prints the folder of Qt 6.4.2 for Windows x86-64 (MinGW-w64, posix threads), making it first
# when needed, in a cache outside the source tree (ZELKOVA_CACHE, else ~/.cache/zelkova):
# - from the ready archive beside the source tree, ../shared/toolchains/
#   qt6.4.2-mingw-w64-posix.tar.xz, when it is there (a few seconds);
# - otherwise built from Debian's source package of qtbase (scripts/windows/build-qt.sh, about
#   an hour on two cores).
# Usage: scripts/windows/qt.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
cache=${ZELKOVA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zelkova}
archive=$source_dir/../shared/toolchains/qt6.4.2-mingw-w64-posix.tar.xz

if [ -f "$archive" ]; then
    target=$cache/qt6.4.2-mingw-w64-posix
    # The archive's size and time tell a stale unpacked copy from a current one.
    stamp="$(stat -c '%s %Y' "$archive")"
    mkdir -p "$cache"
    # Builds started side by side share the cache: one unpacks while the others wait, and the
    # copy is unpacked beside its place and moved there whole, so no one sees half of it.
    exec 9>"$cache/.qt-unpack.lock"
    flock 9
    if [ ! -f "$target/.unpacked" ] || [ "$(cat "$target/.unpacked")" != "$stamp" ] \
        || [ -z "$(find "$target" -maxdepth 6 -path '*/lib/cmake/Qt6/Qt6Config.cmake' -print -quit)" ]; then
        echo "qt: unpacking $(basename "$archive") into $target" >&2
        fresh=$(mktemp -d "$target.XXXXXX")
        tar xf "$archive" -C "$fresh"
        echo "$stamp" >"$fresh/.unpacked"
        rm -rf "$target"
        mv "$fresh" "$target"
    fi
    flock -u 9
    prefix=$(find "$target" -maxdepth 6 -path '*/lib/cmake/Qt6/Qt6Config.cmake' -printf '%h\n' | head -n 1)
    if [ -z "$prefix" ]; then
        echo "qt: no lib/cmake/Qt6 in $archive" >&2
        exit 1
    fi
    cd "$prefix/../../.." && pwd
    exit 0
fi

target=$cache/qt6.4.2-mingw-w64-posix-built
if [ ! -f "$target/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "qt: no ready archive beside the source tree; building Qt from Debian's source" >&2
    bash "$here/build-qt.sh" "$target" >&2
fi
echo "$target"
