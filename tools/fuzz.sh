#!/usr/bin/env bash
# Builds every fuzz target with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them one after the other, each for the given number of seconds (default 60), niced.
# Prints executions, executions per second, coverage and findings per target.
#
#   bash tools/fuzz.sh [SECONDS] [TARGET...]
#
# With FUZZ_RUNS=N a target also stops after N executions, whichever comes first
# (FUZZ_RUNS=10000000 bash tools/fuzz.sh 3600: ten million executions or an hour).
#
# Each target starts from its committed seeds (tests/fuzz/corpus/<target>) and a working corpus
# kept in build-fuzz/corpus/<target>, which grows from run to run. Inputs that crash, leak, time
# out or break a property land in build-fuzz/findings/<target>/; copy one to
# tests/fuzz/crashes/<target>/ to have the ordinary test build replay it from then on.
# With FUZZ_MERGE=1 the new interesting inputs are merged (minimised) into the committed seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
SECONDS_PER_TARGET="${1:-60}"
shift || true

# What the fuzzing build needs; tools/deps.sh installs whatever is missing.
PACKAGES=(clang libclang-rt-dev llvm cmake ninja-build pkg-config qt6-base-dev libgl-dev libmuparser-dev
    libgtest-dev libgmock-dev fonts-dejavu-core python3)
bash tools/deps.sh "${PACKAGES[@]}"

BUILD="$ROOT/build-fuzz"
LAUNCHER=()
if command -v ccache >/dev/null; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DZOL_SANITIZE=ON -DZOL_FUZZ=ON -DZOL_BUILD_TESTS=ON -DZOL_BUILD_BENCH=OFF \
    "${LAUNCHER[@]}" >/dev/null

TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
    # The targets listed in tests/fuzz/CMakeLists.txt, in their order.
    mapfile -t TARGETS < <(sed -n 's/^ *\([a-z_]*\):[A-Za-z]*$/\1/p' tests/fuzz/CMakeLists.txt)
fi
cmake --build "$BUILD" --target "${TARGETS[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"

SUMMARY=()
status=0
for t in "${TARGETS[@]}"; do
    corpus="$BUILD/corpus/$t"
    findings="$BUILD/findings/$t"
    log="$BUILD/logs/$t.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    before=$(find "$findings" -type f | wc -l)
    echo "== $t: ${SECONDS_PER_TARGET} s"
    set +e
    nice -n 10 "$BUILD/tests/fuzz/fuzz_$t" "$corpus" "tests/fuzz/corpus/$t" \
        -max_total_time="$SECONDS_PER_TARGET" ${FUZZ_RUNS:+-runs="$FUZZ_RUNS"} -timeout=10 -rss_limit_mb=2048 \
        -malloc_limit_mb=512 -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$findings/" >"$log" 2>&1
    rc=$?
    set -e
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    after=$(find "$findings" -type f | wc -l)
    new=$((after - before))
    if [ "$rc" -ne 0 ] || [ "$new" -gt 0 ]; then
        status=1
        echo "   finding (exit $rc), see $log:"
        grep -m3 -E 'ERROR|FUZZ CHECK FAILED|runtime error|SUMMARY' "$log" | sed 's/^/     /' || true
        if [ "$new" -gt 0 ]; then
            ls -t "$findings" | head -n "$new" | sed "s|^|     input: $findings/|"
        fi
    fi
    if [ "${FUZZ_MERGE:-0}" = 1 ]; then
        nice -n 10 "$BUILD/tests/fuzz/fuzz_$t" -merge=1 "tests/fuzz/corpus/$t" "$corpus" \
            >>"$log" 2>&1 || true
    fi
    SUMMARY+=("$(printf '%-14s %12s %10s %8s %8s %9s' "$t" "${execs:--}" "${rate:--}" \
        "${cov:--}" "${ft:--}" "$new")")
done
rm -rf "$XDG_RUNTIME_DIR"

echo
printf '%-14s %12s %10s %8s %8s %9s\n' target execs exec/s cov features findings
printf '%s\n' "${SUMMARY[@]}"
exit "$status"
