#!/usr/bin/env bash
# Installs Zelkova the way a user would and checks the result:
#   1. a Release build of zelkova and zelkova-cli (no tests, no benchmarks);
#   2. `cmake --install` into a temporary prefix: the programs, both desktop entries (checked by
#      desktop-file-validate), the icon in every size, the README;
#   3. the Debian package (cpack): its contents and its Depends (dpkg-deb), and that apt can
#      resolve those dependencies (`apt-get install --simulate`);
#   4. the installed programs start: `zelkova-cli --version`, `zelkova --version` without a
#      display, and `zelkova` on a small drawing,
#      launched by the viewer's desktop entry on a virtual X display with openbox, its window
#      found by its caption and closed through the window manager.
# Prints "check-install: FAILED: ..." and exits non-zero at the first fault.
# Usage: scripts/check-install.sh [BUILD_DIR] (default build/install-check)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

fail() {
    echo "check-install: FAILED: $*" >&2
    exit 1
}
step() { echo "-- check-install: $*"; }

# Part 4 runs again inside the virtual display: window_check PREFIX DRAWING LOG_DIR.
window_check() {
    local prefix=$1 drawing=$2 logs=$3
    local entry=$prefix/share/applications/zelkova-viewer.desktop
    # The command line as a desktop starts it: the entry's Exec with %f replaced by the file.
    local exec_line
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    local -a command=()
    local word
    for word in $exec_line; do
        if [ "$word" = %f ]; then command+=("$drawing"); else command+=("$word"); fi
    done
    step "starting '$exec_line' on $(basename "$drawing") (DISPLAY=$DISPLAY)"
    QT_QPA_PLATFORM=xcb PATH="$prefix/bin:$PATH" "${command[@]}" >"$logs/zelkova.log" 2>&1 &
    local pid=$! window=
    local name
    name=$(basename "$drawing")
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        local id
        for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
            if xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -qF "$name"; then
                window=$id
                break 2
            fi
        done
        sleep 0.1
    done
    if [ -z "$window" ]; then
        # What there is instead: the viewer is captioned "MarimoZoomer" until a drawing is loaded.
        for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
            echo "window $id: $(xprop -id "$id" _NET_WM_NAME | sed 's/^[^=]*= //')" >&2
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        cat "$logs/zelkova.log" >&2
        fail "no window whose caption names $name appeared within 30 seconds"
    fi
    echo "found window $window: $(xprop -id "$window" _NET_WM_NAME | sed 's/^[^=]*= //')"
    # Closed as a user closes it: the window manager asks the window to close.
    wmctrl -i -c "$window"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        fail "zelkova did not exit within 10 seconds after its window was closed"
    fi
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { cat "$logs/zelkova.log" >&2; fail "zelkova exited with status $status"; }
    echo "zelkova exited with status 0 after its window was closed"
}
if [ "${1:-}" = --window-check ]; then
    shift
    window_check "$@"
    exit 0
fi

build=${1:-build/install-check}
scripts/install-deps.sh build cadlink install

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

step "Release build of zelkova and zelkova-cli in $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_GUI=ON -DBUILD_TESTING=OFF \
    -DBUILD_BENCHMARKS=OFF -DBUILD_FUZZERS=OFF -DENABLE_SANITIZERS=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >"$work/configure.log" ||
    { cat "$work/configure.log" >&2; fail "configuring the Release build"; }
cmake --build "$build" --target zelkova zelkova-cli || fail "building zelkova and zelkova-cli"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

step "cmake --install into a temporary prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install"; }
icon_sizes="16 32 48 64 128 256"
expected=(bin/zelkova bin/zelkova-cli
    share/applications/zelkova.desktop share/applications/zelkova-viewer.desktop
    share/icons/hicolor/scalable/apps/zelkova.svg share/doc/zelkova/README.md)
for size in $icon_sizes; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/zelkova.png")
done
for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || fail "the install lacks $file"
done
for program in zelkova zelkova-cli; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done
# Nothing else: no test stand-ins, libraries or headers.
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
unexpected=$(comm -23 <(echo "$installed") <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$unexpected" ] || fail "the install holds files it should not: $unexpected"
# Each PNG is as large as the folder it lies in says (width and height from the PNG header).
for size in $icon_sizes; do
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 \
        "$prefix/share/icons/hicolor/${size}x${size}/apps/zelkova.png")
    width=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
    height=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    if [ "$width" -ne "$size" ] || [ "$height" -ne "$size" ]; then
        fail "the ${size}x${size} icon is ${width}x${height}"
    fi
done

step "desktop-file-validate"
for entry in zelkova zelkova-viewer; do
    file=$prefix/share/applications/$entry.desktop
    output=$(desktop-file-validate "$file" 2>&1) || fail "$entry.desktop: $output"
    [ -z "$output" ] || fail "$entry.desktop: $output"
    grep -qx 'Icon=zelkova' "$file" || fail "$entry.desktop does not name the icon zelkova"
done
viewer_entry=$prefix/share/applications/zelkova-viewer.desktop
grep -qx 'Exec=zelkova %f' "$viewer_entry" || fail "the viewer's entry does not pass the file (%f)"
grep -qx 'MimeType=image/vnd.dxf;application/dxf;' "$viewer_entry" ||
    fail "the viewer's entry does not declare the DXF types"
grep -qx 'Exec=zelkova' "$prefix/share/applications/zelkova.desktop" ||
    fail "the library browser's entry does not start zelkova"

step "Debian package (cpack)"
(cd "$build" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(find "$work/deb" -maxdepth 1 -name "zelkova_${version}_*.deb")
[ -n "$deb" ] || fail "cpack made no zelkova_${version}_*.deb"
echo "package: $(basename "$deb")"
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in "${expected[@]}"; do
    grep -qx "\./usr/$file" <<<"$contents" || fail "the package lacks /usr/$file"
done
for field in Package:zelkova Version:"$version" Section:graphics; do
    value=$(dpkg-deb -f "$deb" "${field%%:*}")
    [ "$value" = "${field#*:}" ] || fail "the package's ${field%%:*} is '$value', not '${field#*:}'"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the package names no maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depends_names=$(tr ',|' '\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | sed '/^$/d' | sort -u)
needs() { grep -qx "$1" <<<"$depends_names"; }
for name in fonts-noto-cjk libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite; do
    needs "$name" || fail "Depends does not name $name"
done
# Every library the programs link comes from a package that Depends names.
for program in zelkova zelkova-cli; do
    for library in $(objdump -p "$prefix/bin/$program" | awk '$1 == "NEEDED" {print $2}'); do
        owners=$({ dpkg -S "*/$library" 2>/dev/null || true; } | sed 's/: .*//' | tr ',' '\n' |
            sed 's/:.*//; s/[[:space:]]//g' | sort -u)
        [ -n "$owners" ] || fail "no installed package holds $library, which $program links"
        found=no
        for owner in $owners; do
            if needs "$owner"; then found=yes; fi
        done
        [ "$found" = yes ] || fail "$program links $library, but Depends names none of: $owners"
    done
done
# Nothing from the build: no development package, no build or test tool of scripts/packages
# (the font and the SQLite driver are needed at run time as well as by the tests).
build_tools=$(cat scripts/packages/*.txt | sed 's/#.*//' | awk 'NF {print $1}' | grep -vxE 'fonts-noto-cjk|libqt6sql6-sqlite')
for name in $depends_names; do
    case "$name" in *-dev) fail "Depends names the development package $name" ;; esac
    if grep -qx "$name" <<<"$build_tools"; then fail "Depends names the build package $name"; fi
done

step "apt-get install --simulate"
simulation=$(apt-get install --simulate "$deb" 2>&1) ||
    { echo "$simulation" >&2; fail "apt cannot resolve the package's dependencies"; }
grep -q "^Inst zelkova " <<<"$simulation" ||
    { echo "$simulation" >&2; fail "apt would not install zelkova"; }
grep "^Inst " <<<"$simulation"

step "the installed zelkova-cli, and zelkova --version"
output=$("$prefix/bin/zelkova-cli" --version) || fail "zelkova-cli --version exited with $?"
[ "$output" = "zelkova-cli $version" ] || fail "zelkova-cli --version printed '$output'"
echo "$output"
# zelkova answers --version on a terminal without a display.
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/zelkova" --version) ||
    fail "zelkova --version exited with $?"
[ "$output" = "zelkova $version" ] || fail "zelkova --version printed '$output'"
echo "$output"
# A small drawing of our own: a rectangle of lines and a circle.
drawing=$work/zelkova-install-check.dxf
{
    printf '0\nSECTION\n2\nENTITIES\n'
    for line in "0 0 100 0" "100 0 100 60" "100 60 0 60" "0 60 0 0"; do
        read -r x1 y1 x2 y2 <<<"$line"
        printf '0\nLINE\n8\n0\n10\n%s\n20\n%s\n11\n%s\n21\n%s\n' "$x1" "$y1" "$x2" "$y2"
    done
    printf '0\nCIRCLE\n8\n0\n10\n50\n20\n30\n40\n20\n'
    printf '0\nENDSEC\n0\nEOF\n'
} >"$drawing"
info=$("$prefix/bin/zelkova-cli" info "$drawing") || fail "zelkova-cli info exited with $?"
grep -q 'LineAry *4$' <<<"$info" || { echo "$info" >&2; fail "zelkova-cli info did not count 4 lines"; }

step "the installed zelkova on a virtual X display with openbox"
# A home of its own, so that the program's per-user files land in the temporary folder.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
env -u ZELKOVA_HOME HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" \
    XDG_RUNTIME_DIR="$work/runtime" \
    bash tests/cadlink/with_xvfb.sh --window-manager \
    bash "$root/scripts/check-install.sh" --window-check "$prefix" "$drawing" "$work" ||
    fail "the installed zelkova did not show its window (see above)"

echo "check-install: all checks passed"
