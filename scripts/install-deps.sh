#!/usr/bin/env bash
# Installs the Debian packages that the given package lists name and that are not installed yet.
# Usage: scripts/install-deps.sh [LIST...] (names of files in scripts/packages, without .txt);
# without a name, every list.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$@")
if [ ${#lists[@]} -eq 0 ]; then
    for f in "$here"/packages/*.txt; do lists+=("$(basename "$f" .txt)"); done
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

wanted=()
for list in "${lists[@]}"; do
    while read -r name _; do
        case "$name" in ''|'#'*) continue ;; esac
        wanted+=("$name")
    done < "$here/packages/$list.txt"
done

missing=()
for name in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$name")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#wanted[@]} packages are installed"
    exit 0
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
