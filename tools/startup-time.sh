#!/usr/bin/env bash
# Start-up time of the program as a whole process: from process start to the first painted
# window, measured by running `sampling-theorem --render` (which builds the window, runs the first
# simulation, paints it and writes the PNG) several times and taking the median wall-clock time.
# For comparison it also times an empty Qt widgets program that only starts the toolkit
# (offscreen platform and fonts) and paints one label, which is the floor the toolkit sets.
#
#   bash tools/startup-time.sh [BUILD_DIR] [RUNS]
# BUILD_DIR defaults to build-bench (optimised, see tools/bench.sh); RUNS to 21.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-bench}
RUNS=${2:-21}
BIN="$BUILD/app/sampling-theorem"
[ -x "$BIN" ] || { echo "startup-time: $BIN not found; build it first (bash tools/bench.sh)" >&2; exit 2; }

export QT_QPA_PLATFORM=offscreen
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# Median of RUNS wall-clock times (ms) of a command.
median_ms() {
    local times=()
    for _ in $(seq "$RUNS"); do
        local t0 t1
        t0=$(date +%s%N)
        "$@" >/dev/null 2>&1
        t1=$(date +%s%N)
        times+=($(((t1 - t0) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

# The empty toolkit program, built once with the compiler and Qt the project uses.
cat >"$WORK/empty.cpp" <<'CPP'
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Sampling Theorem"));
    label.resize(850, 616);
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    label.render(&p);
    p.end();
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
CPP
EMPTY=""
if c++ -O2 -fPIC -std=c++20 "$WORK/empty.cpp" -o "$WORK/empty" \
    $(pkg-config --cflags --libs Qt6Widgets) 2>/dev/null; then
    EMPTY="$WORK/empty"
fi

"$BIN" --render "$WORK/warm.png" >/dev/null 2>&1 || true # warm the file cache
echo "sampling-theorem --render (median of $RUNS): $(median_ms "$BIN" --render "$WORK/w.png") ms"
if [ -n "$EMPTY" ]; then
    "$EMPTY" "$WORK/warm.png" >/dev/null 2>&1 || true
    echo "empty Qt widgets program (median of $RUNS): $(median_ms "$EMPTY" "$WORK/e.png") ms"
fi
