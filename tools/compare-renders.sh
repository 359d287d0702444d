#!/usr/bin/env bash
# Renders the main window and exports the run's data with two builds of the program, over every
# signal, a range of sampling periods and several option sets, and compares the pictures pixel
# by pixel and the exports byte for byte. For checking that a change meant to make the program
# faster changes no pixel and no number. Usage:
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
# Whether two PNG files hold the same picture (the files themselves may be compressed
# differently): both are decoded with the standard library alone and their pixel rows compared.
same_pixels() {
    python3 - "$1" "$2" <<'PY'
import struct, sys, zlib

def pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(1)
    pos, idat, head = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    w, h, depth, color, _, _, interlace = head
    if depth != 8 or interlace != 0:
        sys.exit(1)
    bpp = {0: 1, 2: 3, 4: 2, 6: 4}[color]
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return (w, h, color), rows

sys.exit(0 if pixels(sys.argv[1]) == pixels(sys.argv[2]) else 1)
PY
}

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
            # The files the old program wrote must be the same; a file only the new one writes
            # is an addition, not a difference.
            same_csv=1
            for f in "$OUT"/old-csv/*; do
                cmp -s "$f" "$OUT/new-csv/$(basename "$f")" || same_csv=0
            done
            if ! same_pixels "$OUT/old.png" "$OUT/new.png" || [ $same_csv -eq 0 ]; then
                differ=$((differ + 1))
                echo "differs: --signal '$s' --period $p $o"
            fi
        done
    done
done
echo "$((total - differ)) of $total settings give identical renders and exports"
[ "$differ" -eq 0 ]
