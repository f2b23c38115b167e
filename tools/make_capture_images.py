#!/usr/bin/env python3
"""Draws the pictures of the library browser and the capture windows: file-kind and folder icons,
the browser and favourites buttons, the video preview and capture buttons, the digit pictures of the
elapsed time, the timeline pointer and cursors, and the multiview placeholders. Everything is drawn
here from simple shapes and a small pixel font. Run from anywhere; overwrites the files."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Source", "Tessalyne", "Resources")

FONT = {  # 3 x 5 glyphs, rows top to bottom
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
    "a": ["010", "101", "111", "101", "101"], "b": ["110", "101", "110", "101", "110"],
    "c": ["011", "100", "100", "100", "011"], "d": ["110", "101", "101", "101", "110"],
    "e": ["111", "100", "110", "100", "111"], "f": ["111", "100", "110", "100", "100"],
    "h": ["101", "101", "111", "101", "101"], "i": ["111", "010", "010", "010", "111"],
    "j": ["001", "001", "001", "101", "010"], "k": ["101", "110", "100", "110", "101"],
    "l": ["100", "100", "100", "100", "111"], "m": ["101", "111", "111", "101", "101"],
    "n": ["110", "101", "101", "101", "101"], "o": ["010", "101", "101", "101", "010"],
    "p": ["110", "101", "110", "100", "100"], "r": ["110", "101", "110", "101", "101"],
    "s": ["011", "100", "010", "001", "110"], "t": ["111", "010", "010", "010", "010"],
    "v": ["101", "101", "101", "101", "010"], "x": ["101", "101", "010", "101", "101"],
    "z": ["111", "001", "010", "100", "111"], "w": ["101", "101", "111", "111", "101"],
    "g": ["011", "100", "101", "101", "011"], "u": ["101", "101", "101", "101", "111"],
    "y": ["101", "101", "010", "010", "010"], "q": ["010", "101", "101", "110", "011"], "?": ["111", "001", "010", "000", "010"],
    ":": ["000", "010", "000", "010", "000"],
}


def write_png(path, width, height, pixels):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0) for _ in range(w)] for _ in range(h)]

    def put(self, x, y, c, cover=1.0):
        if 0 <= x < self.w and 0 <= y < self.h and cover > 0:
            a = c[3] / 255.0 * min(1.0, cover)
            r0, g0, b0, a0 = self.px[y][x]
            a0 /= 255.0
            out = a + a0 * (1 - a)
            if out <= 0:
                return
            mix = lambda s, d: int((s * a + d * a0 * (1 - a)) / out)
            self.px[y][x] = (mix(c[0], r0), mix(c[1], g0), mix(c[2], b0), int(out * 255))

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, c)

    def shape(self, inside, c):
        """inside(x, y) -> coverage 0..1 at the pixel centre, sampled 4x."""
        for y in range(self.h):
            for x in range(self.w):
                s = sum(inside(x + (i + 0.5) / 2, y + (j + 0.5) / 2) for i in range(2) for j in range(2)) / 4.0
                self.put(x, y, c, s)

    def circle(self, cx, cy, r, c):
        self.shape(lambda x, y: 1.0 if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else 0.0, c)

    def ring(self, cx, cy, r, width, c):
        self.shape(lambda x, y: 1.0 if abs(math.hypot(x - cx, y - cy) - r) <= width / 2 else 0.0, c)

    def polygon(self, points, c):
        def inside(x, y):
            n, odd = len(points), False
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    odd = not odd
            return 1.0 if odd else 0.0
        self.shape(inside, c)

    def line(self, ax, ay, bx, by, width, c):
        def inside(x, y):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / max(1e-9, dx * dx + dy * dy)))
            return 1.0 if math.hypot(x - ax - t * dx, y - ay - t * dy) <= width / 2 else 0.0
        self.shape(inside, c)

    def text(self, x, y, text, scale, c):
        for ch in text:
            glyph = FONT.get(ch, FONT["?"])
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, c)
            x += 4 * scale

    def save(self, *parts):
        write_png(os.path.join(ROOT, *parts), self.w, self.h, self.px)


def hue(i, n, s=0.55, v=0.85):
    h = (i / n) % 1.0
    k = lambda m: v - v * s * max(0, min(1, min(abs((h * 6 + m) % 6 - 3) - 1, 1)))
    return (int(k(0) * 255), int(k(4) * 255), int(k(2) * 255), 255)


WHITE, GREY, DARK, LIGHT = (255, 255, 255, 255), (175, 175, 178, 255), (57, 57, 59, 255), (212, 212, 217, 255)
BLUE, RED, GREEN = (64, 191, 255, 255), (230, 70, 60, 255), (90, 200, 120, 255)

KINDS = ["anm", "arr", "avs", "avt", "cmp", "cmt", "fab", "zfab", "mea", "mtn", "pac", "pan", "pos", "tco",
         "zpac", "zprj", "dae", "obj", "dxf", "mdl", "dsn", "zip", "mc", "pc2", "mdd", "stl", "pacx", "amx",
         "fbx", "smp", "rdp"]


def file_icon(name, colour, label):
    c = Canvas(56, 70)
    c.polygon([(6, 2), (38, 2), (50, 14), (50, 68), (6, 68)], (235, 235, 238, 255))
    c.polygon([(38, 2), (50, 14), (38, 14)], (190, 190, 196, 255))
    c.rect(6, 40, 50, 58, colour)
    scale = 2 if len(label) <= 4 else 1
    width = len(label) * 4 * scale - scale
    c.text(28 - width // 2, 44 + (2 if scale == 1 else 0), label, scale, WHITE)
    c.save("Library", name)


def folder_icon(name, badge=None, colour=(232, 190, 90, 255)):
    c = Canvas(64, 56)
    c.polygon([(4, 10), (24, 10), (30, 16), (60, 16), (60, 52), (4, 52)], colour)
    c.rect(4, 22, 60, 52, tuple(min(255, v + 20) for v in colour[:3]) + (255,))
    if badge:
        c.circle(32, 36, 10, (90, 90, 95, 255))
        c.text(32 - (len(badge) * 4 - 1), 31, badge, 2, WHITE)
    c.save("Library", name)


def button(folder, stem, draw, size=(19, 19)):
    for state, back in (("none", None), ("over", (80, 80, 84, 255)), ("on", (40, 40, 42, 255))):
        c = Canvas(*size)
        if back:
            c.rect(0, 0, size[0], size[1], back)
        draw(c, LIGHT if state != "on" else BLUE)
        c.save(folder, stem + state + ".png")


def main():
    for i, kind in enumerate(KINDS):
        file_icon("library_img_file_%s.png" % kind, hue(i, len(KINDS)), kind)
    file_icon("library_img_file_other.png", (120, 120, 125, 255), "?")
    folder_icon("library_img_folder.png")
    for code in ("W02", "W01", "W03", "C01", "M02", "M01", "M03"):
        folder_icon("library_img_folder_%s.png" % code, code[0].lower() + code[2], (200, 170, 230, 255))

    button("Library", "library_btn_refresh_", lambda c, k: (c.ring(9.5, 9.5, 6, 1.8, k),
                                                            c.polygon([(12, 1), (17, 4), (12, 7)], k)))
    button("Library", "library_btn_viewlist_", lambda c, k: [c.rect(3, y, 16, y + 2, k) for y in (4, 9, 14)])
    button("Library", "library_btn_viewthumb_", lambda c, k: [c.rect(x, y, x + 6, y + 6, k)
                                                              for x in (3, 10) for y in (3, 10)])
    size = (20, 19)
    button("Property", "property_btn_add_", lambda c, k: (c.rect(9, 4, 11, 16, k), c.rect(4, 9, 16, 11, k)), size)
    button("Property", "property_btn_rename_", lambda c, k: (c.line(5, 15, 14, 6, 2.4, k),
                                                             c.rect(4, 16, 16, 17, k)), size)
    button("Property", "property_btn_reset_", lambda c, k: (c.ring(10, 9.5, 5.5, 1.8, k),
                                                            c.polygon([(3, 3), (8, 3), (3, 8)], k)), size)
    button("Property", "property_btn_relocate_", lambda c, k: (c.line(4, 10, 15, 10, 2, k),
                                                               c.polygon([(12, 5), (17, 10), (12, 15)], k)), size)

    def anim(name, draw, size=(42, 43), back=(70, 70, 73, 255)):
        c = Canvas(*size)
        c.circle(size[0] / 2, size[1] / 2, min(size) / 2 - 2, back)
        draw(c)
        c.save("Animation", name)

    for state, k in (("none", LIGHT), ("over", WHITE), ("on", BLUE)):
        anim("ani_04save_%s.png" % state, lambda c, k=k: (c.rect(13, 12, 29, 31, k), c.rect(16, 12, 26, 18, DARK)))
        anim("ani_03del_%s.png" % state, lambda c, k=k: (c.line(14, 14, 28, 28, 3, k), c.line(28, 14, 14, 28, 3, k)))
        anim("ani_btn_left_double_%s.png" % state, lambda c, k=k: (c.polygon([(21, 14), (21, 29), (12, 21.5)], k),
                                                                    c.polygon([(30, 14), (30, 29), (21, 21.5)], k)))
        anim("ani_btn_right_double_%s.png" % state, lambda c, k=k: (c.polygon([(12, 14), (12, 29), (21, 21.5)], k),
                                                                     c.polygon([(21, 14), (21, 29), (30, 21.5)], k)))
        anim("ani_btn_play_%s.png" % state, lambda c, k=k: c.polygon([(16, 12), (16, 31), (31, 21.5)], k))
        anim("ani_btn_re_%s.png" % state, lambda c, k=k: (c.ring(21, 21.5, 8, 2.2, k),
                                                           c.polygon([(25, 10), (31, 13), (25, 17)], k)))
    anim("ani_btn_stop_on.png", lambda c: c.rect(15, 15, 28, 28, BLUE))
    for name, plus in (("ani_img_zoomin.png", True), ("ani_img_zoomout.png", False)):
        c = Canvas(16, 16)
        c.ring(7, 7, 4.5, 1.6, LIGHT)
        c.line(10, 10, 14.5, 14.5, 2, LIGHT)
        c.rect(5, 6, 10, 8, LIGHT)
        if plus:
            c.rect(6, 5, 8, 10, LIGHT)
        c.save("Animation", name)
    c = Canvas(11, 18)
    c.polygon([(0, 0), (11, 0), (11, 10), (5.5, 17), (0, 10)], RED)
    c.save("Animation", "ani_img_pointer.png")
    for d in range(10):
        c = Canvas(12, 18)
        c.text(0, 1, str(d), 3, WHITE)
        c.save("Animation", "ani_img_num_0%d.png" % d)
    c = Canvas(6, 18)
    c.rect(2, 5, 4, 7, WHITE)
    c.rect(2, 11, 4, 13, WHITE)
    c.save("Animation", "ani_img_num_colon.png")

    def capture_button(stem, draw):
        for state, back in (("none", (70, 70, 73, 255)), ("over", (95, 95, 99, 255)), ("on", (45, 45, 48, 255))):
            c = Canvas(43, 43)
            c.circle(21.5, 21.5, 19.5, back)
            draw(c)
            c.save("Animation", "%s_%s.png" % (stem, state))

    capture_button("capture_01rec", lambda c: c.circle(21.5, 21.5, 8, RED))
    capture_button("capture_01rec_pause", lambda c: (c.rect(15, 13, 19, 30, LIGHT), c.rect(24, 13, 28, 30, LIGHT)))
    capture_button("capture_01rec_stop", lambda c: c.rect(14, 14, 29, 29, LIGHT))
    capture_button("capture_01rec_refresh", lambda c: (c.ring(21.5, 21.5, 8, 2.4, LIGHT),
                                                       c.polygon([(25, 10), (31, 13.5), (25, 17)], LIGHT)))

    def cursor(name, draw):
        c = Canvas(32, 32)
        draw(c)
        c.save("Cursors", name)

    hand = [(6, 14), (6, 5), (9, 5), (9, 12), (10, 3), (13, 3), (13, 12), (14, 4), (17, 4), (17, 13),
            (18, 7), (21, 7), (21, 20), (16, 27), (9, 27), (3, 19), (3, 14)]
    cursor("Hand_Select.png", lambda c: (c.polygon(hand, (0, 0, 0, 255)),
                                         c.polygon([(x * 0.8 + 2.4, y * 0.8 + 2.7) for x, y in hand], WHITE)))
    cursor("Hand_Unfold.png", lambda c: (c.polygon(hand, (0, 0, 0, 255)),
                                         c.polygon([(x * 0.85 + 1.8, y * 0.85 + 2.0) for x, y in hand], WHITE)))
    fist = [(5, 12), (21, 12), (21, 21), (16, 27), (9, 27), (5, 21)]
    cursor("Hand_Fold.png", lambda c: (c.polygon(fist, (0, 0, 0, 255)),
                                       c.polygon([(x * 0.8 + 2.6, y * 0.8 + 3.9) for x, y in fist], WHITE)))
    cursor("Ani_Timline_Point.png", lambda c: (c.polygon([(0, 0), (0, 17), (5, 13), (12, 12)], (0, 0, 0, 255)),
                                               c.polygon([(1, 2), (1, 14), (5, 11), (10, 11)], WHITE)))
    cursor("3d_PAN.png", lambda c: [c.polygon(p, WHITE) for p in (
        [(16, 1), (21, 7), (11, 7)], [(16, 31), (21, 25), (11, 25)], [(1, 16), (7, 11), (7, 21)],
        [(31, 16), (25, 11), (25, 21)])] + [c.rect(15, 6, 17, 26, WHITE), c.rect(6, 15, 26, 17, WHITE)])

    c = Canvas(100, 130)
    c.rect(0, 0, 100, 130, (50, 50, 52, 255))
    c.polygon([(20, 95), (42, 60), (58, 82), (68, 70), (82, 95)], (90, 90, 95, 255))
    c.circle(70, 45, 8, (90, 90, 95, 255))
    c.save("Popup", "pop_img_noimage.png")
    c = Canvas(20, 20)
    c.rect(2, 6, 18, 17, LIGHT)
    c.rect(7, 3, 13, 6, LIGHT)
    c.circle(10, 11.5, 3.5, DARK)
    c.save("Popup", "pop_btn_screenshot_none.png")
    c = Canvas(16, 16)
    c.ring(8, 8, 5, 1.8, LIGHT)
    c.polygon([(1, 2), (7, 2), (1, 8)], LIGHT)
    c.save("Popup", "pop_btn_obj_dialog_reset.png")


if __name__ == "__main__":
    main()
