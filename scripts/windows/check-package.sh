#!/usr/bin/env bash
# Makes the Windows packages (cpack: a portable zip and an NSIS installer), checks the zip's
# contents, installs the installer silently into the Wine prefix, starts the installed
# zelkova.exe on a drawing, finds its window and closes it, checks the "Open with" entry and
# where the settings went, and uninstalls. Run on a virtual X display with a window manager.
# Usage: check-package.sh BUILD_DIR QT_PREFIX
set -euo pipefail
build_dir=$(cd "$1" && pwd)
qt_prefix=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
source "$here/x-windows.sh"
ensure_wine_prefix
unset QT_QPA_PLATFORM ZELKOVA_HOME QT_PLUGIN_PATH
# The installed programs find everything in their own folder.
unset WINEPATH

fail() {
    echo "check-package: FAILED: $*" >&2
    exit 1
}
work=$(mktemp -d "$build_dir/package-check.XXXXXX")
cleanup() {
    wineserver --kill 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

(cd "$build_dir" && cpack -C Release >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
zip="$build_dir/Zelkova-$version-win64.zip"
installer="$build_dir/Zelkova-$version-win64.exe"
[ -f "$zip" ] && [ -f "$installer" ] || fail "cpack did not write $zip and $installer"
echo "zip: $(du -k "$zip" | cut -f1) KiB, installer: $(du -k "$installer" | cut -f1) KiB"

echo "-- the zip"
unzip -Z1 "$zip" | sed 's|^[^/]*/||' | sort >"$work/zip.txt"
for file in zelkova.exe zelkova-cli.exe README.md Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    platforms/qwindows.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    grep -qxF "$file" "$work/zip.txt" || fail "the zip lacks $file"
done
# Unpacked anywhere, the command-line tool runs from its folder alone.
unzip -q "$zip" -d "$work/portable"
portable=$(find "$work/portable" -name zelkova-cli.exe -printf '%h\n')
wine "$portable/zelkova-cli.exe" --version | tr -d '\r' | grep -q "$version" || fail "zelkova-cli.exe --version"
echo "the zip holds the programs, Qt, its platform plugin, the runtime and the README; zelkova-cli runs"

echo "-- the installer"
# (NSIS takes /D= unquoted only, and Wine quotes an argument with a space.)
install_dir='C:\ZelkovaTest'
install_unix="$WINEPREFIX/drive_c/ZelkovaTest"
appdata_settings="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Zelkova/zelkova.ini"
rm -f "$appdata_settings"
wine "$installer" /S "/D=$install_dir"
wineserver --wait
[ -f "$install_unix/zelkova.exe" ] && [ -f "$install_unix/Uninstall.exe" ] \
    || fail "the installer left no zelkova.exe or Uninstall.exe in $install_dir"
start_menu=$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -iname 'Zelkova.lnk' | head -n 1)
[ -n "$start_menu" ] || fail "no start menu entry"
echo "start menu: ${start_menu#"$WINEPREFIX/"}"
wine reg query 'HKLM\Software\Classes\Applications\zelkova.exe\shell\open\command' 2>/dev/null \
    | tr -d '\r' | grep -qF 'zelkova.exe" "%1"' || fail "no \"Open with\" command for zelkova.exe"
wine reg query 'HKLM\Software\Classes\.dxf\OpenWithProgids' 2>/dev/null | tr -d '\r' | grep -q Zelkova.dxf \
    || fail ".dxf does not list Zelkova among the programs that open it"
echo "\"Open with\" for .dxf registered"

drawing="$work/plan.dxf"
printf '0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\n0\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n11\r\n50\r\n21\r\n20\r\n31\r\n0\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n' >"$drawing"
open_view_and_close "installed viewer" "$install_unix/zelkova.exe" "$drawing" "plan.dxf ( 50 x 20 )" installed-viewer \
    "$work/installed.log"

# The installed library browser keeps its settings per user, not in its own folder.
wine "$install_unix/zelkova.exe" >"$work/installed-browser.log" 2>&1 &
pid=$!
window=$(find_main_window) || fail "the installed main window did not appear"
close_window "$window" "$pid" || fail "the installed main window did not end cleanly"
[ -f "$appdata_settings" ] || fail "no settings in %APPDATA%\\Zelkova"
[ ! -f "$install_unix/zelkova.ini" ] || fail "the installed program wrote its settings into its own folder"
echo "settings of the installed program in %APPDATA%\\Zelkova"

wine "$install_unix/Uninstall.exe" /S "_?=$install_dir"
wineserver --wait
[ ! -f "$install_unix/zelkova.exe" ] || fail "the uninstaller left zelkova.exe"
[ -z "$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -iname 'Zelkova.lnk')" ] || fail "the start menu entry stayed"
if wine reg query 'HKLM\Software\Classes\Applications\zelkova.exe' >/dev/null 2>&1; then
    fail "the uninstaller left the \"Open with\" entry"
fi
rm -rf "$install_unix" # _?= keeps the uninstaller itself
echo "check-package: passed"
