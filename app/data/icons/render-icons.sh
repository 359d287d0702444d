#!/usr/bin/env bash
# Renders the committed PNG icon sizes from the two SVG drawings (needs rsvg-convert from
# librsvg2-bin). The small drawing, with fewer and thicker strokes, is used up to 32 pixels.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
for size in 16 22 24 32 48 64 128 256; do
    src=sampling-theorem.svg
    [ "$size" -le 32 ] && src=sampling-theorem-small.svg
    rsvg-convert -w "$size" -h "$size" "$src" -o "png/sampling-theorem-$size.png"
done
