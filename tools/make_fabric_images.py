#!/usr/bin/env python3
"""Draws the pictures of the fabric and image code into Assets: the two masks of the seamless
camera tiling, the seam-ribbon texture, the placeholder fabric of the live camera texture, the fabric-file swatch base and
cover, and the default topstitch picture. Run from anywhere; overwrites the files."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Assets")


def write_png(rel, width, height, rows, alpha):
    """rows: list of rows of (r, g, b[, a]) tuples; RGB or RGBA by alpha."""
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    colour_type = 6 if alpha else 2
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def masks():
    """Bright along the middle row (horizontal) or column (vertical), where the half-shifted copy
    has its seams, fading to black a quarter of the side away."""
    side = 1024
    half = side // 2
    width = side / 8.0
    profile = [int(round(255 * math.exp(-((i + 0.5 - half) / width) ** 2 * 2.0))) for i in range(side)]
    horizontal = [[(profile[y],) * 3] * side for y in range(side)]
    vertical_row = [(v, v, v) for v in profile]
    vertical = [vertical_row for _ in range(side)]
    write_png("Preferences/Horizontal.png", side, side, horizontal, False)
    write_png("Preferences/vertical.png", side, side, vertical, False)


def dummy_fabric():
    """A plain weave in warm grey, 256 x 256."""
    side = 256
    rows = []
    for y in range(side):
        row = []
        for x in range(side):
            over = ((x // 8) + (y // 8)) % 2
            ripple = math.sin((x % 8) / 8.0 * math.pi) if over else math.sin((y % 8) / 8.0 * math.pi)
            v = int(150 + 60 * ripple)
            row.append((v, int(v * 0.96), int(v * 0.9)))
        rows.append(row)
    write_png("Preset/DefaultImage/DummyFabric.png", side, side, rows, False)


def swatch():
    """Base: a folded swatch lit from the top left; cover: a rounded frame, transparent inside."""
    side = 96
    base = []
    cover = []
    for y in range(side):
        base_row = []
        cover_row = []
        for x in range(side):
            fold = 0.5 + 0.5 * math.cos((x + y) / side * math.pi * 1.5)
            shade = int(170 + 85 * fold * (1.0 - 0.3 * y / side))
            base_row.append((min(255, shade),) * 3 + (255,))
            cx, cy = min(x, side - 1 - x), min(y, side - 1 - y)
            edge = cx < 3 or cy < 3
            corner = cx < 10 and cy < 10 and math.hypot(10 - cx, 10 - cy) > 10
            if corner:
                cover_row.append((255, 255, 255, 255))
            elif edge:
                cover_row.append((96, 96, 96, 255))
            else:
                cover_row.append((0, 0, 0, 0))
        base.append(base_row)
        cover.append(cover_row)
    write_png("Preset/DefaultImage/fab_base.png", side, side, base, True)
    write_png("Preset/DefaultImage/fab_cover.png", side, side, cover, True)


def seam_marker():
    """The texture of the seam ribbons on the garment: a dashed thread along the middle of a
    translucent band, 64 x 16, repeated along the seam."""
    width, height = 64, 16
    rows = []
    for y in range(height):
        row = []
        across = abs(y + 0.5 - height / 2.0) / (height / 2.0)
        for x in range(width):
            dash = (x % 16) < 10
            if across < 0.25 and dash:
                row.append((250, 220, 60, 255))
            else:
                row.append((255, 170, 40, int(90 * (1.0 - across))))
        rows.append(row)
    write_png("Preferences/c0.png", width, height, rows, True)


if __name__ == "__main__":
    masks()
    dummy_fabric()
    swatch()
    seam_marker()
