#!/usr/bin/env bash
# Renders the app's icon (icons/kavrin.svg) at the sizes of the desktop's icon theme.
# Needs rsvg-convert (librsvg2-bin). The PNGs are committed; run this after editing the SVG.
set -euo pipefail
cd "$(dirname "$0")/icons"
for s in 16 24 32 48 64 128 256 512; do
  rsvg-convert -w "$s" -h "$s" kavrin.svg -o "kavrin-$s.png"
done
