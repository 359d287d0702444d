#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (tests/fuzz/corpus/<target>/).

The seeds are small valid inputs of every shape a target understands, plus the malformed ones
that once broke something; the fuzzer grows its corpus from them. Run it again after changing a
target's input layout:  python3 tests/fuzz/make_seeds.py
"""
import os
import pathlib
import shutil
import struct

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
CORPUS = HERE / "corpus"


def put(target, name, data):
    d = CORPUS / target
    d.mkdir(parents=True, exist_ok=True)
    (d / name).write_bytes(data)


def s32(v):
    return struct.pack("<i", v)


def u32(v):
    return struct.pack("<I", v)


def wstr(text):
    b = text.encode("cp1252")
    return s32(len(b)) + b


def f64(v):
    # A TFuzzInput double: selector 200 (plain number path is selector >= 160 and < 2*16 is a
    # special value); the raw pattern path is used here for exact values.
    return bytes([100]) + struct.pack("<d", v)


def special(i):
    return bytes([i])


def main():
    if CORPUS.exists():
        shutil.rmtree(CORPUS)

    # Language files: the shipped ones, the format's example, and the known hard cases.
    for f in sorted((ROOT / "app" / "lang").glob("*.itl")):
        put("itl", f.name, f.read_bytes())
    itl = {
        "example": b"[Exit]=Exit|$$\r\n[Show Sampling Points]=Show Sampling Points|$$\r\n",
        "multiline-key": b"[Show\r\n  Sampling Points]=Punkte\\nzeigen|$$\r\n",
        "placeholder-escape": b"[a]=\\<%APPNAME%>n|$$[b]=<%APP<%APPNAME%>NAME%>|$$",
        "placeholder-terminator": b"[c]=|$<%APPNAME%>$|$$[d]=About <%appname%>|$$",
        "shadowing-key": b"[a  b]=x|$$[a b]=y|$$[A\tB]=z|$$",
        "malformed": b"[no separator|$$no bracket]=v|$$a]=b[c|$$|$$|$$[]=|$$",
        "args": b"[Open <%1%>]=<%1%> \xf6ffnen <%2%> <%01%>|$$",
        "win1252": b"[Temperatur \xb0C]=\xc4nderung \x80 \x81 \x9d|$$",
        "empty": b"",
        "no-terminator": b"[Exit]=Beenden",
    }
    for k, v in itl.items():
        put("itl", k, v)

    # Message bodies: first byte selects the decoder (0 string, 1 parameter list, 2 find-entity
    # request, 3 execute request, 4 file reply, 5 entity reply).
    put("message_body", "string", b"\x00" + wstr("Sampling Theorem"))
    put("message_body", "string-negative", b"\x00" + s32(-5) + b"abc")
    put("message_body", "string-long", b"\x00" + s32(0x7FFFFFFF) + b"abc")
    put("message_body", "params", b"\x01" + b"/serverhandle=1\r\n--signal\r\nSine\r\n")
    put("message_body", "params-mixed-ends", b"\x01a\rb\nc\r\n\r\nlast")
    put("message_body", "params-line-feeds", b"\x01" + b"\n" * 4096)
    put("message_body", "find-by-handle", b"\x02" + bytes([1]) + u32(0x1234))
    put("message_body", "find-by-title", b"\x02" + bytes([2]) + wstr("Sampling Theorem"))
    put("message_body", "find-bad-selector", b"\x02" + bytes([7]) + u32(1))
    put("message_body", "execute", b"\x03" + wstr("notes.pdf") + wstr("-p 1") + b"\x01" + s32(5))
    put("message_body", "file-found", b"\x04\x01" + b"[Exit]=Beenden|$$")
    put("message_body", "file-missing", b"\x04\x00")
    put("message_body", "entity", b"\x05" + u32(7) + u32(9) + wstr("/opt/st/prog") + wstr("Prog"))
    put("message_body", "entity-truncated", b"\x05" + u32(7) + u32(9) + s32(100) + b"/opt")

    # Wire streams: first byte sets the piece size, then blocks (id, size, wParam, stamp, body).
    def block(msg, body, wparam=1):
        data = u32(1000) + u32(738000) + body
        return u32(msg) + u32(len(data)) + u32(wparam) + data

    put("wire_block", "quit", b"\x07" + block(4096, b""))
    put("wire_block", "params", b"\x00" + block(4101, b"/serverhandle=x\r\nSine\r\n"))
    put("wire_block", "two-blocks", b"\x03" + block(4100, bytes([2]) + wstr("Host")) +
        block(4097, u32(5) + u32(6) + wstr("exe") + wstr("title")))
    put("wire_block", "short-size", b"\x05" + u32(4096) + u32(3) + u32(1) + b"abc")
    put("wire_block", "huge-size", b"\x05" + u32(4096) + u32(0xFFFFFFF0) + u32(1))
    put("wire_block", "partial", b"\x01" + block(4103, b"\x01file")[:-3])

    # Tick engine: doubles as (selector byte) [+ 8 bytes], then small integers as 4 bytes.
    def ticks(lo, hi, log, mintk, dec, label=1, stype=0):
        return (f64(lo) + f64(hi) + u32(log) + u32(mintk - 2) + u32(dec + 3) + u32(1) +
                u32(label) + u32(stype) + u32(399) + u32(399) + b"a|b|c\x00&\xb0C\x00")
    put("ticks", "linear", ticks(0, 100, 0, 3, -2))
    put("ticks", "log", ticks(1, 1000, 1, 4, -2))
    put("ticks", "log-wide", ticks(1e-300, 1e300, 1, 10, -3))
    put("ticks", "reversed", ticks(5, -5, 0, 10, 2, stype=2))
    put("ticks", "calendar", ticks(36526, 36890, 0, 5, -2, label=3))
    put("ticks", "duration", ticks(0, 7200, 0, 4, -2, label=2))
    put("ticks", "nan", special(4) + special(5) + u32(0) * 8)
    put("ticks", "huge", special(7) + special(8) + u32(1) * 8)

    put("tick_labels", "fixed", u32(5) + u32(3) + f64(12.5) + b"one|two\x00&ns\x00" + u32(3))
    put("tick_labels", "exponent", u32(1) + u32(0) + f64(-2e-5) + b"\x00\x00")
    put("tick_labels", "huge", u32(1) + u32(21) + special(9) + b"\x00\x00")
    put("tick_labels", "nan", u32(0) + u32(3) + special(4) + b"\x00\x00")

    # Read-out formats: type, precision, comma, plus, value, pattern, state text.
    for t in range(13):
        put("numlab_format", "type%02d" % t,
            u32(t) + u32(3) + u32(t & 1) + u32((t >> 1) & 1) + f64(1234.5678 * (t - 6)) +
            b"dd.mm.yyyy hh:nn:ss\x00state\x00")
    put("numlab_format", "nan", u32(0) + u32(2) + u32(0) + u32(0) + special(4))
    put("numlab_format", "date-max", u32(6) + u32(0) + u32(0) + u32(0) + special(9) + b"yyyy\x00")

    # Chart: size, log flags, ranges, grid, then items (opcode byte + arguments).
    head = (u32(199) + u32(149) + u32(0) + u32(0) + f64(0) + f64(10) + f64(-1) + f64(1) +
            u32(4) + f64(0) + f64(0) + u32(0))
    put("chart_render", "polyline", head + bytes([0]) + f64(0) + f64(0) +
        b"".join(bytes([1]) + f64(i) + f64((-1) ** i * 0.5) for i in range(10)))
    put("chart_render", "extremes", head + bytes([2]) + special(4) + special(5) + special(7) +
        special(8) + bytes([6]) + special(7) + special(7) + special(9) + special(9) + u32(0))
    put("chart_render", "text-marks", head + bytes([5]) + f64(5) + f64(0) + b"Hello\x00" + u32(20) +
        bytes([3]) + f64(2) + f64(0.5) + u32(5))

    for name, args in {
        "render": ["--signal", "Chirp", "--period", "25", "--render", "out.png"],
        "bad-period": ["--period", "0"],
        "help": ["--help"],
        "courseware": ["/serverhandle=abc", "--courseware", "extra"],
        "language": ["--language", "de", "--no-markers", "-platform", "offscreen"],
        "size": ["--render", "slide.png", "--size", "1920x1080", "--presentation"],
        "chain": ["--filter", "bessel:3:12.5", "--bits", "8", "--window", "kaiser:5",
                  "--samples", "stems", "--alias-curve", "--images", "--show-error"],
        "bad-filter": ["--filter", "butterworth:9:0.05", "--window", "hann:2"],
    }.items():
        put("command_line", name, b"\x00".join(a.encode("cp1252") for a in args))
    put("command_line", "expression",
        b"\x00".join([b"--expression", b"3*sin(2*pi*0.006*t)+0.5", b"--export-csv", b"out"]))
    put("command_line", "frequency",
        b"\x00".join([b"--signal", b"Square", b"--frequency", b"6.5", b"--amplitude", b"2"]))

    # Formulas: the text up to a 0 byte, then times (TFuzzInput doubles) and a point count.
    times = special(4) + special(5) + f64(500) + f64(-1e300) + bytes([3, 0, 0, 0])
    for name, text in {
        "example": "3*sin(2*pi*0.006*t)+0.5",
        "helpers": "square(t) + tri(t/3) - saw(2*t) + min(t, 1, 2) * max(t, sign(t), rint(t))",
        "functions": "sinh(t/1000)+cosh(1)-tanh(t)+asin(0.5)*acos(0)+atan(t)+tan(1)+exp(-t)",
        "logs": "ln(t) + log(t) + log10(t) + sqrt(t - 500) + abs(-t) + e^2 + pi",
        "choice": "t >= 500 ? (t < 700 ? 1 : -1) : 0/0",
        "pole": "1/(t-500)",
        "power": "2^3^-t",
        "assignment": "t = 5",
        "several": "1, 2, t",
        "unclosed": "3*sin(2*t",
        "unknown": "3*x + _pi + rnd()",
        "text": '"volts" + 1',
        "nested": "(" * 200 + "t" + ")" * 200,
        "umlaut": "t\u00e4",
    }.items():
        put("formula", name, text.encode("utf-8") + b"\x00" + times)


if __name__ == "__main__":
    main()
