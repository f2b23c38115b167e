#!/usr/bin/env python3
"""Draws the mouse cursors of the 2D and 3D windows into Source/Tessalyne/Resources/Cursors: a white
arrow with a dark outline and a small glyph for the tool beside it. Run from anywhere; overwrites
the files."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Source", "Tessalyne", "Resources", "Cursors")
SIZE = 32


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


ARROW = [(0, 0), (0, 15), (4, 11), (7, 17), (9, 16), (6, 10), (11, 10)]


def inside(poly, x, y):
    hit = False
    for i in range(len(poly)):
        (ax, ay), (bx, by) = poly[i], poly[(i + 1) % len(poly)]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            hit = not hit
    return hit


def glyph_segments(kind):
    """Strokes of the tool glyph in the lower right quarter."""
    cx, cy = 22, 22
    segs = []
    if kind == "ring":
        for i in range(16):
            a0, a1 = i * math.pi / 8, (i + 1) * math.pi / 8
            segs.append((cx + 6 * math.cos(a0), cy + 6 * math.sin(a0), cx + 6 * math.cos(a1), cy + 6 * math.sin(a1)))
    elif kind == "cross":
        segs += [(cx - 7, cy, cx + 7, cy), (cx, cy - 7, cx, cy + 7)]
    elif kind == "plus":
        segs += [(cx - 4, cy, cx + 4, cy), (cx, cy - 4, cx, cy + 4)]
    elif kind == "minus":
        segs += [(cx - 4, cy, cx + 4, cy)]
    elif kind == "plusminus":
        segs += [(cx - 4, cy - 3, cx + 4, cy - 3), (cx, cy - 7, cx, cy + 1), (cx - 4, cy + 4, cx + 4, cy + 4)]
    elif kind == "box":
        segs += [(cx - 6, cy - 6, cx + 6, cy - 6), (cx + 6, cy - 6, cx + 6, cy + 6), (cx + 6, cy + 6, cx - 6, cy + 6),
                 (cx - 6, cy + 6, cx - 6, cy - 6)]
    elif kind == "zoom":
        segs += [(cx - 3, cy - 3, cx + 7, cy + 7)]
        for i in range(12):
            a0, a1 = i * math.pi / 6, (i + 1) * math.pi / 6
            segs.append((cx - 3 + 4 * math.cos(a0), cy - 3 + 4 * math.sin(a0), cx - 3 + 4 * math.cos(a1),
                         cy - 3 + 4 * math.sin(a1)))
    elif kind == "line":
        segs += [(cx - 7, cy + 5, cx + 7, cy - 5)]
    elif kind == "pin":
        segs += [(cx, cy - 7, cx, cy + 7), (cx - 4, cy - 7, cx + 4, cy - 7)]
    else:
        segs += [(cx - 5, cy - 5, cx + 5, cy + 5), (cx - 5, cy + 5, cx + 5, cy - 5)]
    return segs


def draw(name, kind, colour):
    segs = glyph_segments(kind)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            pixel = (0, 0, 0, 0)
            if inside(ARROW, px, py):
                pixel = (255, 255, 255, 255)
            edge = min(segment_distance(px, py, *ARROW[i], *ARROW[(i + 1) % len(ARROW)]) for i in range(len(ARROW)))
            if edge < 0.8:
                pixel = (20, 20, 20, 255)
            d = min(segment_distance(px, py, *s) for s in segs)
            if d < 2.0:
                pixel = (255, 255, 255, 255)
            if d < 1.1:
                pixel = colour + (255,)
            row.append(pixel)
        rows.append(row)
    write_png(os.path.join(OUT, name), rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    grey, blue, red, green = (60, 60, 60), (40, 80, 200), (200, 40, 40), (30, 140, 60)
    plain = {
        "3D_Point.png": ("dot", grey),
        "3D_Pan.png": ("cross", grey),
        "3D_Zoom.png": ("zoom", grey),
        "3D_Rotate.png": ("ring", grey),
        "3D_Obj_Transform.png": ("cross", blue),
        "3D_Simulation_On.png": ("cross", green),
        "3D_Simulation_Off.png": ("cross", red),
        "Common_Texture_Sel.png": ("box", blue),
        "Common_Selvage.png": ("line", blue),
        "3D_Measure.png": ("line", red),
        "3D_Measure_Circum_Basic.png": ("ring", red),
        "3D_Measure_Circum_Surface.png": ("ring", blue),
        "3D_Measure_Linear_Basic.png": ("line", red),
        "3D_Measure_Linear_Surface.png": ("line", blue),
        "3D_Measure_Linear_Height.png": ("pin", red),
        "3D_Button_Edit.png": ("ring", blue),
        "3D_Button.png": ("ring", green),
        "3d_Button.png": ("ring", green),
        "3D_Button_Hole.png": ("line", green),
        "3D_Button_Lock.png": ("box", green),
        "3D_AvatarTape_Edit.png": ("line", blue),
        "3D_AvatarTape_Circum.png": ("ring", blue),
        "3D_AvatarTape_Height.png": ("pin", blue),
        "3D_BasicLine.png": ("line", grey),
        "3D_BasicLine_Edit.png": ("line", blue),
        "3D_Glue.png": ("dot", green),
        "3D_Fold.png": ("line", red),
        "3D_Press.png": ("box", red),
        "3D_Piping.png": ("line", green),
        "3D_Tack_Edit.png": ("pin", blue),
        "3D_Tack_Pattern.png": ("pin", green),
        "3D_Tack_Avatar.png": ("pin", red),
        "3D_AddLinePin.png": ("pin", grey),
        "2D_Move_Rotate.png": ("ring", grey),
        "2D_Edit_Transform.png": ("box", grey),
        "2D_Move_Point.png": ("cross", grey),
        "2D_Sublayer.png": ("box", blue),
        "2D_Curve_RoundCorner.png": ("ring", blue),
        "2D_Pleat_Fold": ("line", red),
        "2D_Pleat_Sewing": ("line", green),
    }
    for name, (kind, colour) in plain.items():
        draw(name, kind, colour)
    suffixes = [("", "box"), ("_Plus", "plus"), ("_Minus", "minus"), ("_PlusMinus", "plusminus")]
    for prefix, colour in (("3D_Selection", blue), ("3D_Pinning", red), ("2D_Selection", blue), ("2D_Pinning", red)):
        for shape in ("_Box", "_Lasso", "_Point"):
            for suffix, kind in suffixes:
                draw(prefix + shape + suffix + ".png", kind, colour)


if __name__ == "__main__":
    main()
