#!/usr/bin/env python3
"""Draws the default background picture of the 3D window into Assets: a soft studio backdrop, light
at the top and darker towards the floor, with a faint glow behind the middle. Run from anywhere;
overwrites the file."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Assets")
REL = "Preferences/3D_Background_Image/img_3dwindow_bg_Sewlane.png"


def write_png(rel, width, height, rows):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def backdrop(side=512):
    top = (214, 218, 224)
    bottom = (132, 136, 144)
    rows = []
    for y in range(side):
        t = y / (side - 1)
        # Smooth fall-off towards the floor.
        s = t * t * (3 - 2 * t)
        row = []
        for x in range(side):
            dx = (x + 0.5) / side - 0.5
            dy = t - 0.45
            glow = 14 * math.exp(-(dx * dx + dy * dy) * 8)
            row.append(tuple(max(0, min(255, int(round(a + (b - a) * s + glow)))) for a, b in zip(top, bottom)))
        rows.append(row)
    return rows


if __name__ == "__main__":
    write_png(REL, 512, 512, backdrop())
