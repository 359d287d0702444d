#!/usr/bin/env bash
# Instructions per scroll-bar step, counted with callgrind and so independent of the machine's
# load: the cost of the scroll bar's handler over 60 steps minus that over 20 steps, divided by
# 40 (what a window's set-up and first steps cost cancels out). Usage:
#   tools/stepcost.sh [BUILD_DIR] [SIGNAL...]   (default build-bench, signals 0..4)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build-bench}"
shift || true
SIGNALS=("$@")
[ ${#SIGNALS[@]} -gt 0 ] || SIGNALS=(0 1 2 3 4)
BIN="$BUILD/bench/bench_simulation"
[ -x "$BIN" ] || { echo "stepcost: $BIN not built (run tools/bench.sh first)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "stepcost: valgrind is not installed" >&2; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
count() { # signal steps -> instructions
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$OUT/cg" \
        "--toggle-collect=TForm1::SBarSampleFreqChange*" "$BIN" \
        "--benchmark_filter=BM_SimulationSteps/$1/$2/" >/dev/null 2>&1
    callgrind_annotate "$OUT/cg" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
}
for s in "${SIGNALS[@]}"; do
    a=$(count "$s" 20)
    b=$(count "$s" 60)
    echo "signal $s: $(( (b - a) / 40 )) instructions per step"
done
