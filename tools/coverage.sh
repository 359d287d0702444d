#!/usr/bin/env bash
# Builds the project with clang's source-based coverage, runs the whole test suite (including
# the replay of the fuzz corpora) and prints line coverage per folder. Installs what it needs.
#
#   bash tools/coverage.sh [ctest arguments...]      e.g. bash tools/coverage.sh -L translation
#
# COVERAGE_TARGETS limits the build to some targets (quicker for one folder):
#   COVERAGE_TARGETS=test_translation bash tools/coverage.sh -L translation
#
# The per-file figures are kept in build-coverage/coverage-files.txt; an HTML report can be made
# from build-coverage/merged.profdata with llvm-cov show.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

PACKAGES=(clang llvm cmake ninja-build pkg-config qt6-base-dev libgl-dev libmuparser-dev libgtest-dev
    libgmock-dev fonts-liberation2 fonts-dejavu-core python3)
bash tools/deps.sh "${PACKAGES[@]}"

BUILD="$ROOT/build-coverage"
LAUNCHER=()
if command -v ccache >/dev/null; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
    -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" \
    -DZOL_BUILD_TESTS=ON -DZOL_BUILD_BENCH=OFF "${LAUNCHER[@]}" >/dev/null
if [ -n "${COVERAGE_TARGETS:-}" ]; then
    # shellcheck disable=SC2086
    cmake --build "$BUILD" --target $COVERAGE_TARGETS
else
    cmake --build "$BUILD"
fi

rm -rf "$BUILD/profiles"
mkdir -p "$BUILD/profiles"
export QT_QPA_PLATFORM=offscreen
export LLVM_PROFILE_FILE="$BUILD/profiles/%p-%m.profraw"
ctest --test-dir "$BUILD" --timeout 600 -j"$(nproc)" "$@" >"$BUILD/ctest.log" 2>&1 ||
    echo "note: some tests failed (see $BUILD/ctest.log); coverage is reported anyway"

llvm-profdata merge -sparse "$BUILD"/profiles/*.profraw -o "$BUILD/merged.profdata"
OBJECTS=()
while IFS= read -r exe; do OBJECTS+=(-object "$exe"); done < <(
    find "$BUILD" -type f -executable \( -name 'test_*' -o -name 'fuzz_replay' \
        -o -name 'sampling-theorem' -o -name 'didacto-host' \) | sort)
llvm-cov export -format=text -summary-only -instr-profile "$BUILD/merged.profdata" \
    "${OBJECTS[@]:1}" >"$BUILD/coverage.json"

python3 - "$ROOT" "$BUILD/coverage.json" "$BUILD/coverage-files.txt" <<'PY'
import collections, json, os, sys
root, path, files_out = sys.argv[1], sys.argv[2], sys.argv[3]
data = json.load(open(path))
folders = collections.OrderedDict()
rows = []
for f in data["data"][0]["files"]:
    name = os.path.normpath(f["filename"])
    if not name.startswith(root + "/"):
        continue
    rel = name[len(root) + 1:]
    top = rel.split("/")[0]
    if top.startswith("build") or top in ("tests", "bench"):
        continue
    lines = f["summary"]["lines"]
    c, n = lines["covered"], lines["count"]
    rows.append((rel, c, n))
    a = folders.setdefault(top, [0, 0])
    a[0] += c
    a[1] += n
with open(files_out, "w") as out:
    for rel, c, n in sorted(rows):
        out.write("%-50s %6d/%-6d %5.1f%%\n" % (rel, c, n, 100.0 * c / n if n else 100.0))
print("line coverage per folder (per file: %s)" % files_out)
tc = tn = 0
for top in sorted(folders):
    c, n = folders[top]
    tc += c
    tn += n
    print("  %-12s %6d of %6d lines  %5.1f%%" % (top, c, n, 100.0 * c / n if n else 100.0))
print("  %-12s %6d of %6d lines  %5.1f%%" % ("all", tc, tn, 100.0 * tc / tn if tn else 100.0))
PY
