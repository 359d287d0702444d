#!/usr/bin/env bash
# Builds the program and starts it. Extra arguments go to the program (see --help).
# Without a display (and without arguments) it renders the main window to
# sampling-theorem.png instead of failing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh

BUILD="$PWD/build"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOL_BUILD_TESTS=OFF -DZOL_BUILD_BENCH=OFF
cmake --build "$BUILD" -j"$(nproc)"

APP="$BUILD/app/sampling-theorem"
if [ ! -x "$APP" ]; then
    echo "The program is not built yet: only the component libraries exist so far."
    exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
    echo "No display found: rendering the main window to sampling-theorem.png instead."
    exec env QT_QPA_PLATFORM=offscreen "$APP" --render sampling-theorem.png
fi
exec "$APP" "$@"
