#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
# headless. Extra arguments go to ctest (e.g. -L scale).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

bash tools/deps.sh

BUILD="$ROOT/build-asan"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOL_SANITIZE=ON \
    -DZOL_BUILD_TESTS=ON -DZOL_BUILD_BENCH=ON
cmake --build "$BUILD" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$BUILD" --output-on-failure --timeout 600 -j"$(nproc)" "$@"
