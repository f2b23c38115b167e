#!/usr/bin/env python3
"""Draws the avatar editor's pictures into Source/Tessalyne/Resources/Popup: the icons of the preset
avatar, hair and shoe lists and the body-type buttons. Plain figures of our own; overwrites the files."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Source", "Tessalyne", "Resources", "Popup")


def write_png(path, width, height, pixel):
    raw = b"".join(b"\x00" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def figure(width, height, colour, stout=1.0, tall=1.0, background=(57, 57, 59, 255)):
    """A standing figure: a head and a tapered body, scaled by build and height."""
    cx = width / 2
    top = height * (0.5 - 0.42 * tall)
    head = height * 0.09 * tall

    def pixel(x, y):
        dx, hy = x + 0.5 - cx, y + 0.5
        if math.hypot(dx, hy - (top + head)) <= head:
            return colour
        body_top, body_bottom = top + 2.2 * head, height * (0.5 + 0.45 * tall)
        if body_top <= hy <= body_bottom:
            t = (hy - body_top) / (body_bottom - body_top)
            half = width * 0.16 * stout * (1.0 - 0.35 * t)
            if abs(dx) <= half and not (t > 0.55 and abs(dx) < width * 0.02):
                return colour
        return background

    return pixel


def accessory(width, height, colour, kind, background=(57, 57, 59, 255)):
    """Hair as a cap over a head outline, shoes as a sole with an upper; "none" as a crossed circle."""
    cx, cy = width / 2, height / 2

    def pixel(x, y):
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        r = math.hypot(dx, dy)
        if kind == "none":
            if abs(r - width * 0.3) < 1.5 or (r < width * 0.3 and abs(dx + dy) < 2.0):
                return colour
        elif kind == "hair":
            if r < width * 0.3 and dy < width * 0.05:
                return colour
            if abs(r - width * 0.3) < 1.0:
                return (200, 200, 200, 255)
        else:
            if -width * 0.35 < dx < width * 0.35 and height * 0.1 < dy < height * 0.18:
                return colour
            if -width * 0.3 < dx < width * 0.05 and -height * 0.15 < dy <= height * 0.1:
                return colour
        return background

    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    avatars = [("01eWoman", (230, 150, 170, 255), 0.9, 0.95), ("02weWoman", (240, 170, 190, 255), 0.95, 1.0),
               ("03eMan", (120, 160, 230, 255), 1.1, 1.0), ("04wMan", (100, 140, 220, 255), 1.2, 1.05),
               ("05Kids", (150, 210, 140, 255), 1.0, 0.7)]
    for name, colour, stout, tall in avatars:
        write_png(os.path.join(OUT, "pop_btn_img_avtstyle_%s_none.png" % name), 80, 81, figure(80, 81, colour, stout, tall))
    hair = {"W08": "none", "M06": "none", "K02": "none"}
    for code in ["W0%d" % i for i in range(1, 9)] + ["M0%d" % i for i in range(1, 7)] + ["K01", "K02"]:
        kind = hair.get(code, "hair")
        write_png(os.path.join(OUT, "pop_btn_img_avtstyle_hair_%s_none.png" % code), 80, 80,
                  accessory(80, 80, (160, 110, 60, 255), kind))
    shoes = {"M04": "none", "W06": "none"}
    for code in ["M01", "M02", "M03", "M04", "W01", "W02", "W03", "W04", "W05", "W06"]:
        write_png(os.path.join(OUT, "pop_btn_img_avtstyle_shoes_%s_none.png" % code), 80, 80,
                  accessory(80, 80, (90, 90, 110, 255), shoes.get(code, "shoe")))
    bodies = [("01SmallThin", 0.8, 0.8), ("02SmallHeavy", 1.3, 0.8), ("03TallThin", 0.8, 1.0), ("04TallHeavy", 1.3, 1.0)]
    looks = {"Nor": (170, 170, 175, 255), "Sel": (69, 187, 255, 255), "Over": (220, 220, 225, 255)}
    for name, stout, tall in bodies:
        for look, colour in looks.items():
            write_png(os.path.join(OUT, "pop_btn_img_avtsize_%s_%s.png" % (name, look)), 90, 101,
                      figure(90, 101, colour, stout, tall))


if __name__ == "__main__":
    main()
