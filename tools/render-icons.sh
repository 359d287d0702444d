#!/usr/bin/env bash
# Renders the committed PNG icon sizes in app/data/icons/png/ from the two SVG drawings beside
# them (run it again when a drawing changes). The small drawing, with fewer and thicker strokes,
# is used up to 32 pixels.
set -euo pipefail
bash "$(dirname "$0")/deps.sh" librsvg2-bin
cd "$(dirname "$0")/../app/data/icons"
mkdir -p png
for size in 16 22 24 32 48 64 128 256; do
    src=sampling-theorem.svg
    [ "$size" -le 32 ] && src=sampling-theorem-small.svg
    rsvg-convert -w "$size" -h "$size" "$src" -o "png/sampling-theorem-$size.png"
done
