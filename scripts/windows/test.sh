#!/usr/bin/env bash
# The Windows part of the test command: cross-builds everything for Windows (build/windows, a
# plain Release tree), runs the test programs and the end-to-end checks under Wine on a virtual
# X display, and makes and checks the zip and the installer.
# Without Qt for Windows at hand (no ../shared/toolchains archive and nothing built in the cache)
# it says so and stops, unless ZELKOVA_BUILD_QT=1 asks for Qt to be built (about an hour).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh windows

cache=${ZELKOVA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zelkova}
if [ ! -f ../shared/toolchains/qt6.4.2-mingw-w64-posix.tar.xz ] \
    && [ ! -f "$cache/qt6.4.2-mingw-w64-posix-built/lib/cmake/Qt6/Qt6Config.cmake" ] \
    && [ "${ZELKOVA_BUILD_QT:-}" != 1 ]; then
    echo "NOTICE: Windows build skipped: no Qt for Windows (../shared/toolchains is absent and"
    echo "NOTICE: none is cached); ZELKOVA_BUILD_QT=1 builds it with scripts/windows/build-qt.sh"
    exit 0
fi

start=$SECONDS
build_dir=build/windows
qt_prefix=$(bash scripts/windows/qt.sh)
echo "== Windows build ($build_dir)"
bash scripts/windows/build.sh
echo "   built in $((SECONDS - start)) s"

echo "== Windows tests under Wine"
bash tests/cadlink/with_xvfb.sh --window-manager bash scripts/windows/run-tests.sh "$build_dir" "$qt_prefix"

echo "== Windows end to end under Wine"
bash tests/cadlink/with_xvfb.sh --window-manager bash scripts/windows/end-to-end.sh "$build_dir" "$qt_prefix"

echo "== Windows packages"
bash tests/cadlink/with_xvfb.sh --window-manager bash scripts/windows/check-package.sh "$build_dir" "$qt_prefix"
echo "== Windows part done in $((SECONDS - start)) s"
