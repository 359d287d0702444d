#!/usr/bin/env bash
# Builds the benchmarks optimised (no sanitizers) and runs them. Extra arguments go to every
# benchmark program (e.g. --benchmark_filter=BM_FFT).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh

BUILD="$PWD/build-bench"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOL_BUILD_TESTS=OFF -DZOL_BUILD_BENCH=ON
cmake --build "$BUILD" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
for b in "$BUILD"/bench/bench_*; do
    [ -x "$b" ] || continue
    "$b" --benchmark_min_time=1 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done
