#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the project's sources and prints the
# number of warnings per folder. Installs clang-tidy itself when it is missing.
#
#   bash tools/tidy.sh [FOLDER...]      e.g. bash tools/tidy.sh translation tests/fuzz
#
# Without folders every source folder is checked. The full report is kept in
# build-tidy/tidy.log. Exits with status 1 when any warning is left in the folders checked.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

PACKAGES=(clang clang-tidy clang-tools cmake ninja-build pkg-config qt6-base-dev libgl-dev
    libmuparser-dev libgtest-dev libgmock-dev libbenchmark-dev)
bash tools/deps.sh "${PACKAGES[@]}"

BUILD="$ROOT/build-tidy"
# clang's view of the compile commands; only the generated sources (moc) are built.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DZOL_BUILD_TESTS=ON -DZOL_BUILD_BENCH=ON >/dev/null
mapfile -t AUTOGEN < <(ninja -C "$BUILD" -t targets all | grep -E '^[^ /]+(/[^ /]+)*_autogen: phony$' |
    grep -v -e CMakeFiles -e "^/" | cut -d: -f1)
if [ ${#AUTOGEN[@]} -gt 0 ]; then ninja -C "$BUILD" "${AUTOGEN[@]}" >/dev/null; fi

FOLDERS=("$@")
if [ ${#FOLDERS[@]} -eq 0 ]; then
    FOLDERS=(platform zolbase fourier simulation scale rchart numlab translation hostlink app tools tests bench)
fi
FILES=()
for f in "${FOLDERS[@]}"; do
    while IFS= read -r file; do FILES+=("$file"); done \
        < <(find "$f" -name '*.cpp' -not -path '*/build*' | sort)
done
[ ${#FILES[@]} -eq 0 ] && { echo "no sources in ${FOLDERS[*]}"; exit 0; }

TIDY=$(command -v run-clang-tidy || command -v run-clang-tidy-14)
LOG="$BUILD/tidy.log"
nice -n 10 "$TIDY" -quiet -p "$BUILD" -j "$(nproc)" "${FILES[@]/#/$ROOT/}" 2>&1 |
    sed 's/\x1b\[[0-9;]*m//g' >"$LOG" || true

# One line per distinct warning (a header's warning is reported once per file including it).
grep -E '^/[^:]+:[0-9]+:[0-9]+: warning: .*\[[a-z0-9.,-]+\]$' "$LOG" | sort -u >"$BUILD/warnings.txt" || true
echo "warnings per folder (full report: $LOG):"
total=0
for f in "${FOLDERS[@]}"; do
    n=$(grep -c "^$ROOT/$f/" "$BUILD/warnings.txt" || true)
    total=$((total + n))
    printf '  %-14s %5d\n' "$f" "$n"
done
echo "  total          $total"
[ "$total" -eq 0 ]
