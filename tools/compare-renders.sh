#!/usr/bin/env bash
# Renders the main window and exports the run's data with two builds of the program, over every
# signal, a range of sampling periods and several option sets, and compares the files byte for
# byte. For checking that a change meant to make the program faster changes no pixel and no
# number. Usage:
#   tools/compare-renders.sh OLD_PROGRAM NEW_PROGRAM
set -euo pipefail
if [ $# -ne 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
    echo "usage: $0 OLD_PROGRAM NEW_PROGRAM (both built executables)" >&2
    exit 2
fi
OLD="$1"
NEW="$2"
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
export QT_QPA_PLATFORM=offscreen
signals=("Sine" "3-Term Sine" "Sawtooth" "Sinc" "Chirp")
periods=(1 3 7 10 25 100 200)
optionSets=("" "--no-markers" "--nyquist --alias --db" "--reconstruct sinc --nyquist"
            "--language de --reconstruct linear")
total=0
differ=0
for s in "${signals[@]}"; do
    for p in "${periods[@]}"; do
        for o in "${optionSets[@]}"; do
            total=$((total + 1))
            # shellcheck disable=SC2086 # the option set is split into words on purpose
            for which in old new; do
                bin=$OLD
                [ $which = new ] && bin=$NEW
                mkdir -p "$OUT/$which-csv"
                "$bin" --signal "$s" --period "$p" $o --render "$OUT/$which.png" >/dev/null 2>&1
                "$bin" --signal "$s" --period "$p" $o --export-csv "$OUT/$which-csv" >/dev/null 2>&1
            done
            if ! cmp -s "$OUT/old.png" "$OUT/new.png" || ! diff -rq "$OUT/old-csv" "$OUT/new-csv" >/dev/null; then
                differ=$((differ + 1))
                echo "differs: --signal '$s' --period $p $o"
            fi
        done
    done
done
echo "$((total - differ)) of $total settings give identical renders and exports"
[ "$differ" -eq 0 ]
