#!/usr/bin/env bash
# Draws the icon's PNG sizes from zelkova.svg (rsvg-convert, Debian package librsvg2-bin).
# The PNGs are committed; run this again after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" zelkova.svg --output "zelkova-$size.png"
done
