#!/usr/bin/env python3
"""Draws the pictures of the application shell (splash, title bar, mode list, view buttons,
progress window) into Source/Tessalyne/Resources. Run from anywhere; overwrites the files."""
import math
import os

from make_popup_images import write_png, hex_colour, stroke_icon

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Source", "Tessalyne", "Resources")


def canvas(w, h, colour=(0, 0, 0, 0)):
    return [[colour for _ in range(w)] for _ in range(h)]


def fill_rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(img), y1)):
        for x in range(max(0, x0), min(len(img[0]), x1)):
            img[y][x] = colour


def blend(base, top):
    a = top[3] / 255.0
    if a <= 0:
        return base
    out_a = a + base[3] / 255.0 * (1 - a)
    rgb = tuple(int((top[i] * a + base[i] * base[3] / 255.0 * (1 - a)) / out_a) for i in range(3))
    return rgb + (int(out_a * 255),)


def overlay(img, icon, ox, oy):
    for y, row in enumerate(icon):
        for x, px in enumerate(row):
            if 0 <= y + oy < len(img) and 0 <= x + ox < len(img[0]):
                img[y + oy][x + ox] = blend(img[y + oy][x + ox], px)


def gradient(w, h, top, bottom):
    rows = []
    for y in range(h):
        t = y / max(1, h - 1)
        rows.append([tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(4))] * w)
    return [list(r) for r in rows]


def save(rel, w, h, img):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png(path, w, h, img)


def emblem(size, colour, width=2.0):
    """The program's mark: a needle crossing a thread loop."""
    c = size / 2
    segs = [(size * 0.2, size * 0.8, size * 0.8, size * 0.2)]
    for i in range(24):
        a0, a1 = 2 * math.pi * i / 24, 2 * math.pi * (i + 1) / 24
        r = size * 0.3
        segs.append((c + r * math.cos(a0), c + r * 0.55 * math.sin(a0), c + r * math.cos(a1), c + r * 0.55 * math.sin(a1)))
    return stroke_icon(size, segs, colour, width)


def splash():
    w, h = 480, 300
    img = gradient(w, h, hex_colour("#2B2B2E"), hex_colour("#141416"))
    fill_rect(img, 0, h - 6, w, h, hex_colour("#40BFFF"))
    overlay(img, emblem(120, hex_colour("#40BFFF"), 4.0), 40, 90)
    # three bars as a quiet word mark
    for i, length in enumerate((220, 170, 120)):
        fill_rect(img, 190, 120 + i * 22, 190 + length, 132 + i * 22, hex_colour("#AFAFB2", 200 - 50 * i))
    save("Install/splash.png", w, h, img)


def window_button(name, segs):
    for state, colour in (("none", "#AFAFB2"), ("over", "#FFFFFF")):
        img = canvas(24, 24)
        overlay(img, stroke_icon(24, segs, hex_colour(colour), 1.4), 0, 0)
        save("TitleBar/titlebar_btn_win_%s_%s.png" % (name, state), 24, 24, img)


def mode_images():
    stems = {"simulation": "#40BFFF", "animation": "#F0A040", "printlayout": "#60D080",
             "colorway": "#E060C0", "comment": "#D0D060", "emulator": "#A080F0"}
    for stem, colour in stems.items():
        for suffix, bg in (("list_normal", "#2B2B2E"), ("list_over", "#39393B"), ("select", "#1E1E20")):
            w, h = (140, 37) if suffix != "select" else (140, 37)
            img = canvas(w, h, hex_colour(bg))
            fill_rect(img, 10, 14, 19, 23, hex_colour(colour))
            fill_rect(img, 26, 17, 100, 20, hex_colour("#AFAFB2" if suffix != "list_over" else "#FFFFFF"))
            save("TitleBar/titlebar_mode_%s_%s.png" % (stem, suffix), w, h, img)
    for state, colour in (("nomal", "#6F6F73"), ("over", "#AFAFB2"), ("press", "#40BFFF")):
        img = canvas(22, 37)
        overlay(img, stroke_icon(22, [(6, 9, 11, 14), (11, 14, 16, 9)], hex_colour(colour), 1.6), 0, 8)
        save("TitleBar/titlebar_mode_drop_%s.png" % state, 22, 37, img)


def view_buttons():
    shapes = {
        "normal": [(2, 3, 9, 3), (9, 3, 9, 13), (9, 13, 2, 13), (2, 13, 2, 3), (11, 3, 18, 3), (18, 3, 18, 13), (18, 13, 11, 13), (11, 13, 11, 3)],
        "3D": [(4, 5, 10, 2), (10, 2, 16, 5), (16, 5, 16, 11), (16, 11, 10, 14), (10, 14, 4, 11), (4, 11, 4, 5), (4, 5, 10, 8), (10, 8, 16, 5), (10, 8, 10, 14)],
        "2D": [(4, 3, 16, 3), (16, 3, 16, 13), (16, 13, 4, 13), (4, 13, 4, 3), (4, 8, 16, 8)],
    }
    for name, segs in shapes.items():
        for state, colour in (("off", "#6F6F73"), ("on", "#40BFFF")):
            img = canvas(20, 16)
            overlay(img, [row[:20] for row in stroke_icon(20, segs, hex_colour(colour), 1.3)[:16]], 0, 0)
            save("TitleBar/titlebar_view_%s_%s.png" % (name, state), 20, 16, img)
    arrow = [(5, 9, 10, 4), (10, 4, 15, 9), (10, 4, 10, 14), (5, 14, 15, 14)]
    for state, colour in (("none", "#6F6F73"), ("over", "#AFAFB2"), ("press", "#40BFFF")):
        img = canvas(21, 18)
        overlay(img, [row[:21] for row in stroke_icon(21, arrow, hex_colour(colour), 1.3)[:18]], 0, 0)
        save("TitleBar/titlebar_view_reset_%s.png" % state, 21, 18, img)


def title_bar():
    window_button("small", [(7, 16, 17, 16)])
    window_button("close", [(7, 7, 17, 17), (17, 7, 7, 17)])
    window_button("resize", [(8, 10, 15, 10), (15, 10, 15, 17), (15, 17, 8, 17), (8, 17, 8, 10), (10, 7, 17, 7), (17, 7, 17, 14)])
    window_button("fit", [(7, 7, 17, 7), (17, 7, 17, 17), (17, 17, 7, 17), (7, 17, 7, 7)])
    logo = canvas(31, 31)
    overlay(logo, emblem(31, hex_colour("#40BFFF"), 2.0), 0, 0)
    save("TitleBar/titlebar_img_logo.png", 31, 31, logo)
    save("TitleBar/titlebar_img_bg.png", 16, 40, gradient(16, 40, hex_colour("#2B2B2E"), hex_colour("#1E1E20")))
    sep = canvas(2, 20)
    fill_rect(sep, 0, 3, 1, 17, hex_colour("#1E1E20"))
    fill_rect(sep, 1, 3, 2, 17, hex_colour("#4A4A4D"))
    save("TitleBar/titlebar_img_separate.png", 2, 20, sep)


def progress():
    w, h = 340, 64
    bg = canvas(w, h, hex_colour("#2B2B2E", 235))
    for x in range(w):
        bg[0][x] = bg[h - 1][x] = hex_colour("#4A4A4D")
    for y in range(h):
        bg[y][0] = bg[y][w - 1] = hex_colour("#4A4A4D")
    fill_rect(bg, 14, 41, 339 - 0, 49, hex_colour("#1E1E20"))
    save("Common/progress_bg.png", w, h, bg)
    save("Common/progress_left.png", 4, 8, gradient(4, 8, hex_colour("#7FD4FF"), hex_colour("#2A8FCC")))
    save("Common/progress_middle.png", 4, 8, gradient(4, 8, hex_colour("#7FD4FF"), hex_colour("#2A8FCC")))
    save("Common/progress_right.png", 4, 8, gradient(4, 8, hex_colour("#7FD4FF"), hex_colour("#2A8FCC")))


def main():
    splash()
    title_bar()
    mode_images()
    view_buttons()
    progress()


if __name__ == "__main__":
    main()
