#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own, made on the first run (that takes a few seconds),
# and ends the prefix's Wine programs afterwards. Run it on an X display (with_xvfb.sh).
# Usage: with_wine.sh PREFIX_DIR COMMAND [ARGS...]
set -uo pipefail
# Wine takes only an absolute prefix path.
mkdir -p "$1"
WINEPREFIX=$(cd "$1" && pwd)
export WINEPREFIX
shift
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko: the tests need neither, and asking for them would hang without a network.
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    start=$(date +%s)
    wineboot --init >/dev/null 2>&1
    wineserver --wait
    echo "made the Wine prefix in $(($(date +%s) - start)) s"
fi
"$@"
rc=$?
wineserver --kill
exit $rc
