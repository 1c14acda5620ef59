#!/usr/bin/env bash
# Builds Qt 6.4.2 (qtbase) for Windows x86-64 from Debian's source package with Debian's
# MinGW-w64 compiler (posix threads), and installs it into PREFIX. About an hour on two cores.
# Debian's host tools (moc, uic, rcc of qt6-base-dev-tools) are the same version and are used
# as they are. The work folder (sources, build tree) is PREFIX.work, kept for a second run.
# Usage: scripts/windows/build-qt.sh PREFIX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
work=$prefix.work
jobs=${ZELKOVA_QT_JOBS:-$(nproc)}
mkdir -p "$work"
cd "$work"

bash "$here/../install-deps.sh" windows

# Debian's source packages, fetched with apt through a source list of this folder's own, so that
# the machine's apt set-up needs no deb-src line and no root.
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
echo "deb-src ${ZELKOVA_DEBIAN_MIRROR:-http://deb.debian.org/debian} bookworm main" >"$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
    -o Debug::NoLocking=1)
if [ ! -f "$work/sources.stamp" ]; then
    echo "build-qt: fetching Debian's sources of qt6-base and sqlite3"
    apt-get "${apt_options[@]}" update -qq
    (cd "$work" && apt-get "${apt_options[@]}" source --download-only qt6-base sqlite3)
    touch "$work/sources.stamp"
fi

qt_source=$work/qtbase-everywhere-src-6.4.2
if [ ! -f "$qt_source/.prepared" ]; then
    rm -rf "$qt_source"
    tar xf qt6-base_6.4.2+dfsg.orig.tar.xz
    # Debian leaves SQLite's amalgamation out of qtbase; it is made from Debian's sqlite3 sources
    # (with tclsh) and put where Qt's own copy would be.
    sqlite_source=$(find "$work" -maxdepth 1 -type d -name 'sqlite3-*' | head -n 1)
    if [ -z "$sqlite_source" ]; then
        dpkg-source -x "$(ls sqlite3_*.dsc | head -n 1)"
        sqlite_source=$(find "$work" -maxdepth 1 -type d -name 'sqlite3-*' | head -n 1)
    fi
    (cd "$sqlite_source" && { [ -f Makefile ] || ./configure >/dev/null; } && make -s sqlite3.c)
    mkdir -p "$qt_source/src/3rdparty/sqlite"
    cp "$sqlite_source"/sqlite3.c "$sqlite_source"/sqlite3.h "$sqlite_source"/src/sqlite3ext.h \
        "$qt_source/src/3rdparty/sqlite/" 2>/dev/null \
        || cp "$sqlite_source"/sqlite3.c "$sqlite_source"/sqlite3.h "$sqlite_source"/sqlite3ext.h \
            "$qt_source/src/3rdparty/sqlite/"
    # Without OpenGL, 6.4.2's Windows platform plugin still compiles its dynamic-GL branch.
    sed -i 's/#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
        "$qt_source/src/plugins/platforms/windows/qwindowswindow.cpp"
    touch "$qt_source/.prepared"
fi

cmake -S "$qt_source" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/windows/mingw-w64-x86_64-posix.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_concurrent=ON \
    -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF
if [ -n "${ZELKOVA_QT_CONFIGURE_ONLY:-}" ]; then
    echo "build-qt: configured in $work/build (ZELKOVA_QT_CONFIGURE_ONLY set; not built)"
    exit 0
fi
ninja -C "$work/build" -j "$jobs"
ninja -C "$work/build" install
find "$prefix" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
echo "build-qt: Qt for Windows installed in $prefix"
