#!/usr/bin/env python3
"""Writes Assets/Palette/Default_Palette.aco, the shipped swatch palette: a version 1 section and a
version 2 section with names, all colours as RGB. Run from anywhere; overwrites the file."""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Assets", "Palette")

COLOURS = [
    ("White", (255, 255, 255)), ("Light Grey", (200, 200, 200)), ("Grey", (128, 128, 128)),
    ("Charcoal", (64, 64, 64)), ("Black", (0, 0, 0)), ("Red", (220, 30, 40)), ("Crimson", (160, 20, 50)),
    ("Coral", (250, 120, 95)), ("Orange", (245, 140, 30)), ("Mustard", (215, 170, 40)), ("Yellow", (250, 225, 60)),
    ("Lime", (170, 210, 60)), ("Green", (40, 150, 70)), ("Olive", (110, 120, 50)), ("Teal", (30, 130, 130)),
    ("Sky", (120, 190, 235)), ("Blue", (40, 90, 200)), ("Navy", (25, 35, 90)), ("Violet", (120, 70, 170)),
    ("Lavender", (190, 170, 220)), ("Pink", (240, 160, 190)), ("Magenta", (200, 40, 140)), ("Brown", (120, 75, 40)),
    ("Camel", (195, 150, 100)), ("Beige", (230, 215, 185)), ("Ivory", (250, 245, 230)), ("Denim", (60, 90, 130)),
    ("Khaki", (190, 180, 130)),
]


def record(rgb):
    r, g, b = rgb
    return struct.pack(">HHHHH", 0, r * 257, g * 257, b * 257, 0)


def main():
    data = struct.pack(">HH", 1, len(COLOURS)) + b"".join(record(c) for _, c in COLOURS)
    data += struct.pack(">HH", 2, len(COLOURS))
    for name, rgb in COLOURS:
        units = name.encode("utf-16-be")
        data += record(rgb) + struct.pack(">I", len(name) + 1) + units + b"\x00\x00"
    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, "Default_Palette.aco"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
