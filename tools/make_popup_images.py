#!/usr/bin/env python3
"""Draws the pictures of the popup dialogs (message box buttons, dialog title bar, close button,
section heading mark) into Source/Tessalyne/Resources/Popup. Run from anywhere; overwrites the files."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Source", "Tessalyne", "Resources", "Popup")
# The check-box and radio indicators of the application style sheet, which the dialogs' option rows show.
COMMON = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Source", "Tessalyne", "Resources", "Common")


def write_png(path, width, height, pixels):
    """pixels: list of rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def hex_colour(text, alpha=255):
    return (int(text[1:3], 16), int(text[3:5], 16), int(text[5:7], 16), alpha)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def stroke_icon(size, segments, colour, width=1.6):
    """Anti-aliased strokes on a transparent square."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = min(segment_distance(x + 0.5, y + 0.5, *s) for s in segments)
            coverage = max(0.0, min(1.0, width / 2 + 0.5 - d))
            row.append(colour[:3] + (int(colour[3] * coverage),))
        rows.append(row)
    return rows


def ring_icon(size, colour, radius, width=1.6):
    c = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = abs(math.hypot(x + 0.5 - c, y + 0.5 - c) - radius)
            # an opening at the top right, where the arrow head sits
            if x + 0.5 > c and y + 0.5 < c and abs((x + 0.5 - c) - (c - y - 0.5)) < 2:
                d = 9
            coverage = max(0.0, min(1.0, width / 2 + 0.5 - d))
            row.append(colour[:3] + (int(colour[3] * coverage),))
        rows.append(row)
    return rows


def framed_box(size, fill, top, bottom):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if y == 0 or x == 0:
                row.append(top)
            elif y == size - 1 or x == size - 1:
                row.append(bottom)
            else:
                row.append(fill)
        rows.append(row)
    return rows


def title_mark(size, colour):
    """A short upright bar that leads a section heading."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            inside = 4 <= x < 8 and 2 <= y < size - 2
            row.append(colour if inside else colour[:3] + (0,))
        rows.append(row)
    return rows


def over(base, top):
    """Puts the opaque parts of top over base (both of one size)."""
    return [[t if t[3] >= b[3] else b for b, t in zip(rb, rt)] for rb, rt in zip(base, top)]


def disc(size, colour, radius, ring_width=None):
    """An anti-aliased filled disc, or a ring of the given width."""
    c = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c)
            if ring_width is None:
                coverage = max(0.0, min(1.0, radius + 0.5 - d))
            else:
                coverage = max(0.0, min(1.0, ring_width / 2 + 0.5 - abs(d - radius)))
            row.append(colour[:3] + (int(colour[3] * coverage),))
        rows.append(row)
    return rows


def indicators():
    os.makedirs(COMMON, exist_ok=True)
    size = 13
    looks = {"": (hex_colour("#2D2D2E"), hex_colour("#252526"), hex_colour("#6F6F73"), hex_colour("#E8913A")),
             "deact": (hex_colour("#3A3A3C"), hex_colour("#333335"), hex_colour("#4A4A4D"), hex_colour("#8A8A8F"))}
    tick = [(3.0, 6.5, 5.5, 9.0), (5.5, 9.0, 10.0, 3.5)]
    for look, (fill, top, bottom, mark) in looks.items():
        box = framed_box(size, fill, top, bottom)
        box = [[bottom if (x == size - 1 or y == size - 1) else px for x, px in enumerate(row)]
               for y, row in enumerate(box)]
        ticked = over(box, stroke_icon(size, tick, mark, 1.8))
        suffix = "_deactivate" if look else ""
        write_png(os.path.join(COMMON, "btn_checkbox_off%s.png" % suffix), size, size, box)
        write_png(os.path.join(COMMON, "btn_checkbox_on%s.png" % suffix), size, size, ticked)

        ring = over(disc(size, fill, 5.5), disc(size, bottom, 5.5, 1.2))
        dotted = over(ring, disc(size, mark, 2.5))
        prefix = "deact_" if look else ""
        write_png(os.path.join(COMMON, "btn_radio_%soff.png" % prefix), size, size, ring)
        write_png(os.path.join(COMMON, "btn_radio_%son.png" % prefix), size, size, dotted)


def main():
    os.makedirs(OUT, exist_ok=True)
    light = hex_colour("#D4D4D9")
    white = hex_colour("#FFFFFF")
    icons = {
        "ok": [(2.5, 6.5, 5.0, 9.5), (5.0, 9.5, 10.0, 3.0)],
        "cancel": [(3.0, 3.0, 9.0, 9.0), (9.0, 3.0, 3.0, 9.0)],
        "new": [(6.0, 2.5, 6.0, 9.5), (2.5, 6.0, 9.5, 6.0)],
        "add": [(6.0, 3.5, 6.0, 10.0), (2.75, 6.75, 9.25, 6.75), (2.0, 1.5, 10.0, 1.5)],
    }
    for name, segments in icons.items():
        write_png(os.path.join(OUT, "pop_txtbtn1_icon_%s_none.png" % name), 12, 12, stroke_icon(12, segments, light))
    reset = ring_icon(12, light, 3.8)
    head = stroke_icon(12, [(7.5, 1.5, 9.5, 3.5), (9.5, 3.5, 7.0, 4.5)], light)
    reset = over(reset, head)
    write_png(os.path.join(OUT, "pop_txtbtn1_icon_reset_none.png"), 12, 12, reset)

    write_png(os.path.join(OUT, "pop_icon_titlename.png"), 12, 12, title_mark(12, hex_colour("#E8913A")))

    cross = [(5.0, 5.0, 11.0, 11.0), (11.0, 5.0, 5.0, 11.0)]
    write_png(os.path.join(OUT, "pop_btn_close_none.png"), 16, 16, stroke_icon(16, cross, hex_colour("#AFAFB2")))
    write_png(os.path.join(OUT, "pop_btn_close_over.png"), 16, 16, stroke_icon(16, cross, white))

    write_png(os.path.join(OUT, "pop_img_titlebar_bg.png"), 3, 3,
              framed_box(3, hex_colour("#2D2D2E"), hex_colour("#3A3A3C"), hex_colour("#252526")))
    buttons = {"none": ("#59595C", "#6F6F73", "#39393B"), "over": ("#6A6A6E", "#8A8A8F", "#454547"),
               "press": ("#3A3A3D", "#2D2D2E", "#59595C")}
    for state, (fill, top, bottom) in buttons.items():
        write_png(os.path.join(OUT, "pop_txtbtn1_bg_%s.png" % state), 8, 8,
                  framed_box(8, hex_colour(fill), hex_colour(top), hex_colour(bottom)))
    indicators()


if __name__ == "__main__":
    main()
