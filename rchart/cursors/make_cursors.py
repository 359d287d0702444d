#!/usr/bin/env python3
"""Draws the chart's four mouse cursors (32 x 32 PNG, black on a white halo, transparent
elsewhere). Run it in this folder after changing the artwork; the PNGs are committed."""
import math
import struct
import zlib

SIZE = 32


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(sum((list(p) for p in row), [])) for row in pixels)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


class Art:
    def __init__(self):
        self.ink = set()   # black pixels
        self.fill = set()  # white pixels inside shapes

    def dot(self, x, y):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.ink.add((x, y))

    def line(self, x1, y1, x2, y2):
        n = max(abs(x2 - x1), abs(y2 - y1))
        for i in range(n + 1):
            self.dot(round(x1 + (x2 - x1) * i / n), round(y1 + (y2 - y1) * i / n))

    def ring(self, cx, cy, r):
        for x in range(SIZE):
            for y in range(SIZE):
                d = math.hypot(x - cx, y - cy)
                if abs(d - r) < 0.6:
                    self.dot(x, y)
                elif d < r:
                    self.fill.add((x, y))

    def text(self, x0, y0, rows):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == "#":
                    self.dot(x0 + i, y0 + j)
                elif ch == ".":
                    self.fill.add((x0 + i, y0 + j))

    def image(self):
        halo = set()
        for x, y in self.ink:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    halo.add((x + dx, y + dy))
        rows = []
        for y in range(SIZE):
            row = []
            for x in range(SIZE):
                if (x, y) in self.ink:
                    row.append((0, 0, 0, 255))
                elif (x, y) in halo or (x, y) in self.fill:
                    row.append((255, 255, 255, 255))
                else:
                    row.append((0, 0, 0, 0))
            rows.append(row)
        return rows


def magnifier(a, cx, cy, r):
    a.ring(cx, cy, r)
    # The handle, two pixels thick, towards the bottom right.
    s = int(r * 0.75) + 1
    a.line(cx + s, cy + s, cx + s + 6, cy + s + 6)
    a.line(cx + s + 1, cy + s, cx + s + 7, cy + s + 6)
    a.line(cx + s, cy + s + 1, cx + s + 6, cy + s + 7)


def hand():
    a = Art()
    a.text(6, 6, [
        "       ## ## ## ##",
        "      #..#..#..#..#",
        "      #..#..#..#..#",
        "      #..#..#..#..#",
        "  ##  #..#..#..#..#",
        " #..# #..#..#..#..#",
        " #...##..#..#..#..#",
        "  #...#...........#",
        "   #..............#",
        "   #..............#",
        "    #.............#",
        "    #............#",
        "     #...........#",
        "     #..........#",
        "      #.........#",
        "      ###########",
    ])
    return a


def zoom_window():
    a = Art()
    # Cross at the hot spot (5, 5), a corner of the rectangle to be drawn.
    a.line(5, 1, 5, 9)
    a.line(1, 5, 9, 5)
    magnifier(a, 17, 16, 7)
    # A small rectangle in the lens.
    a.line(14, 13, 20, 13)
    a.line(20, 13, 20, 19)
    a.line(20, 19, 14, 19)
    a.line(14, 19, 14, 13)
    return a


def zoom_drag():
    a = Art()
    magnifier(a, 11, 11, 8)
    # Plus above, minus below: drag up or right to zoom in, down or left to zoom out.
    a.line(11, 5, 11, 9)
    a.line(9, 7, 13, 7)
    a.line(9, 14, 13, 14)
    return a


def zoom_window_pos():
    a = Art()
    a.line(5, 1, 5, 9)
    a.line(1, 5, 9, 5)
    magnifier(a, 17, 16, 7)
    # A plus in the lens: the zoomed axes keep their direction.
    a.line(17, 12, 17, 20)
    a.line(13, 16, 21, 16)
    return a


if __name__ == "__main__":
    png("curhand.png", hand().image())
    png("curzoomw.png", zoom_window().image())
    png("curzoomd.png", zoom_drag().image())
    png("curzoomp.png", zoom_window_pos().image())
