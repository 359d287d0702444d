#!/usr/bin/env bash
# Instructions per step, counted with callgrind and so independent of the machine's load: the
# cost of the step's handler over 60 steps minus that over 20 steps, divided by 40 (what a
# window's set-up and first steps cost cancels out). Usage:
#   tools/stepcost.sh [--frequency] [BUILD_DIR] [SIGNAL...]
# Without --frequency: steps of the main window's scroll bar (signals 0..4 by default). With it:
# the Experiment window's frequency sweep, one 0.1 MHz step each (signals 0..6 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
KIND=period
if [ "${1:-}" = "--frequency" ]; then
    KIND=frequency
    shift
fi
BUILD="${1:-build-bench}"
shift || true
SIGNALS=("$@")
if [ "$KIND" = frequency ]; then
    BIN="$BUILD/bench/bench_experiment"
    HANDLER="TExperimentWindow::SweepStep*"
    BENCH=BM_ExperimentFrequencySteps
    [ ${#SIGNALS[@]} -gt 0 ] || SIGNALS=(0 1 2 3 4 5 6)
else
    BIN="$BUILD/bench/bench_simulation"
    HANDLER="TForm1::SBarSampleFreqChange*"
    BENCH=BM_SimulationSteps
    [ ${#SIGNALS[@]} -gt 0 ] || SIGNALS=(0 1 2 3 4)
fi
[ -x "$BIN" ] || { echo "stepcost: $BIN not built (run tools/bench.sh first)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "stepcost: valgrind is not installed" >&2; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
count() { # signal steps -> instructions
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$OUT/cg" \
        "--toggle-collect=$HANDLER" "$BIN" "--benchmark_filter=$BENCH/$1/$2/" >/dev/null 2>&1
    callgrind_annotate "$OUT/cg" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
}
for s in "${SIGNALS[@]}"; do
    a=$(count "$s" 20)
    b=$(count "$s" 60)
    echo "signal $s: $(( (b - a) / 40 )) instructions per step"
done
