# Sourced by the scripts that run the Windows build under Wine. Expects build_dir (the Windows
# build tree) and qt_prefix (Qt for Windows); sets up a 64-bit Wine prefix inside the build tree
# (made on first use, never in the home folder) and the paths the programs load Qt and the MinGW
# runtime from.
export WINEPREFIX="$build_dir/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and asking for them would hang without a network.
export WINEDLLOVERRIDES="mscoree,mshtml="

# A Unix path as Wine sees it: the Unix root is drive Z:.
windows_path() {
    local path=$1
    case "$path" in /*) ;; *) path=$PWD/$path ;; esac
    printf 'Z:%s' "${path//\//\\}"
}

mingw_runtime_dirs=()
for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do
    mingw_runtime_dirs+=("$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")
done
mingw_runtime_dirs+=(/usr/x86_64-w64-mingw32/lib)
wine_path="$(windows_path "$qt_prefix/bin")"
for dir in "${mingw_runtime_dirs[@]}"; do wine_path+=";$(windows_path "$dir")"; done
export WINEPATH="$wine_path"
export QT_PLUGIN_PATH="$(windows_path "$qt_prefix/plugins")"

ensure_wine_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        local start
        start=$(date +%s)
        wineboot --init >/dev/null 2>&1
        wineserver --wait
        echo "wine: made the prefix $WINEPREFIX in $(($(date +%s) - start)) s"
    fi
}
