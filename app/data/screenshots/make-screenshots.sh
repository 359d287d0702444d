#!/usr/bin/env bash
# Renders the pictures of the user guide and the AppStream screenshot with the program's own
# --render, off-screen and in English (run it again when the window changes).
#
#   bash app/data/screenshots/make-screenshots.sh PATH/TO/sampling-theorem
set -euo pipefail
APP=${1:?usage: make-screenshots.sh PATH/TO/sampling-theorem}
cd "$(dirname "$0")"
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$run" LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=en
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
render() { "$APP" "$@"; }
render --signal Sine --period 200 --render main-window.png
render --signal Sine --period 10 --render sine-10ns.png
render --signal Sine --period 100 --render sine-100ns.png
render --signal Sine --period 125 --render sine-125ns.png
render --signal Chirp --period 25 --render chirp-25ns.png
render --signal Sawtooth --period 100 --render sawtooth-100ns.png
# Lossless recompression (optipng, Debian package optipng) keeps the pictures small.
if command -v optipng >/dev/null; then optipng -quiet -o2 -strip all ./*.png; fi
ls -l ./*.png
