#!/usr/bin/env python3
"""Draws the pictures of the widget toolkit (dock title bars, docking bars, tool bars, property rows,
colour palette, scroll bars and spin boxes of the application style) into
Source/Tessalyne/Resources. Run from anywhere; overwrites the files."""
import math
import os

from make_popup_images import write_png, hex_colour, stroke_icon

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Source", "Tessalyne", "Resources")

LIGHT = hex_colour("#AFAFB2")
BRIGHT = hex_colour("#FFFFFF")
ACCENT = hex_colour("#3D8EE0")
BASE = hex_colour("#454547")
DARK = hex_colour("#313133")
DARKER = hex_colour("#252526")
EDGE_TOP = hex_colour("#2D2D2E")
EDGE_BOTTOM = hex_colour("#575759")
CLEAR = (0, 0, 0, 0)


def canvas(w, h, colour=CLEAR):
    return [[colour for _ in range(w)] for _ in range(h)]


def save(rel, img):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png(path, len(img[0]), len(img), img)


def save_svg(rel, body, w=24, h=24):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
                % (w, h, w, h, body))


def panel(w, h, fill, top, bottom, radius=0):
    img = canvas(w, h, fill)
    for x in range(w):
        img[0][x] = top
        img[h - 1][x] = bottom
    for y in range(h):
        img[y][0] = top
        img[y][w - 1] = bottom
    if radius:
        for (x, y) in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
            img[y][x] = CLEAR
    return img


def gradient(w, h, top, bottom):
    return [[tuple(int(top[i] + (bottom[i] - top[i]) * y / max(1, h - 1)) for i in range(4))] * w for y in range(h)]


def strokes(size, segments, colour, width=1.6):
    return stroke_icon(size, segments, colour, width)


def cross(size, colour):
    m = size * 0.28
    return strokes(size, [(m, m, size - m, size - m), (m, size - m, size - m, m)], colour)


def plus(size, colour):
    m = size * 0.22
    c = size / 2
    return strokes(size, [(m, c, size - m, c), (c, m, c, size - m)], colour)


def minus(size, colour):
    m = size * 0.22
    return strokes(size, [(m, size / 2, size - m, size / 2)], colour)


def chevron(size, colour, direction):
    c, d = size / 2, size * 0.2
    points = {
        "right": [(c - d, c - 2 * d, c + d, c), (c + d, c, c - d, c + 2 * d)],
        "left": [(c + d, c - 2 * d, c - d, c), (c - d, c, c + d, c + 2 * d)],
        "down": [(c - 2 * d, c - d, c, c + d), (c, c + d, c + 2 * d, c - d)],
        "up": [(c - 2 * d, c + d, c, c - d), (c, c - d, c + 2 * d, c + d)],
    }[direction]
    return strokes(size, points, colour)


def triangle(size, colour, direction):
    img = canvas(size, size)
    c = size / 2
    r = size * 0.3
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5 - c, y + 0.5 - c
            if direction == "right":
                inside = px >= -r * 0.6 and abs(py) <= (r - px) * 0.8
            else:
                inside = py >= -r * 0.6 and abs(px) <= (r - py) * 0.8
            if inside:
                img[y][x] = colour
    return img


def frame_icon(size, colour):
    m = size * 0.22
    s = size - m
    return strokes(size, [(m, m, s, m), (s, m, s, s), (s, s, m, s), (m, s, m, m)], colour, 1.2)


def pencil(size, colour):
    return strokes(size, [(size * 0.25, size * 0.75, size * 0.7, size * 0.3), (size * 0.22, size * 0.78, size * 0.3, size * 0.8)],
                   colour, 2.0)


def folder(size, colour):
    a, b = size * 0.2, size * 0.8
    return strokes(size, [(a, size * 0.3, size * 0.45, size * 0.3), (a, size * 0.3, a, b), (a, b, b, b),
                          (b, b, b, size * 0.4), (b, size * 0.4, a, size * 0.4)], colour, 1.3)


def page(size, colour):
    a, b = size * 0.28, size * 0.72
    return strokes(size, [(a, size * 0.18, b - 4, size * 0.18), (b - 4, size * 0.18, b, size * 0.35),
                          (b, size * 0.35, b, size * 0.82), (b, size * 0.82, a, size * 0.82),
                          (a, size * 0.82, a, size * 0.18)], colour, 1.3)


def dropper(size, colour):
    return strokes(size, [(size * 0.2, size * 0.8, size * 0.62, size * 0.38), (size * 0.58, size * 0.3, size * 0.72, size * 0.44),
                          (size * 0.66, size * 0.26, size * 0.78, size * 0.16)], colour, 2.2)


def arrows_out(size, colour):
    a, b = size * 0.25, size * 0.75
    return strokes(size, [(a, b, b, a), (b, a, b - 4, a), (b, a, b, a + 4)], colour)


def arrows_in(size, colour):
    a, b = size * 0.25, size * 0.75
    return strokes(size, [(b, a, a, b), (a, b, a + 4, b), (a, b, a, b - 4)], colour)


def dot_row(w, h, colour, vertical=False):
    img = canvas(w, h)
    for i in range(2, (h if vertical else w) - 2, 3):
        x, y = (w // 2, i) if vertical else (i, h // 2)
        img[y][x] = colour
    return img


def draw_all():
    # property rows and fields
    save("Property/property_icon_close.png", triangle(19, LIGHT, "right"))
    save("Property/property_icon_open.png", triangle(19, LIGHT, "down"))
    save("Property/property_icon_rename_none.png", pencil(19, LIGHT))
    save("Property/property_icon_rename_on.png", pencil(19, ACCENT))
    for state, colour in (("none", LIGHT), ("over", BRIGHT), ("on", ACCENT)):
        save("Property/property_btn_texture_%s.png" % state, folder(19, colour))
        save("Property/property_btn_del_%s.png" % state, cross(19, colour))
        # the open and save buttons of the physical preset row
        save("Property/property_btn_open_%s.png" % state, folder(19, colour))
        save("Property/property_btn_save_%s.png" % state, page(19, colour))
    # the idle and editing markers of the number fields
    save("Property/property_icon_adjust1_off.png", pencil(19, EDGE_BOTTOM))
    save("Property/property_icon_adjust_on.png", pencil(19, ACCENT))
    save("Property/obj_txtbtn_icon_add_none.png", plus(12, LIGHT))
    save("Property/obj_txtbtn_icon_add_overpress.png", plus(12, BRIGHT))
    for state, fill in (("none", BASE), ("over", EDGE_BOTTOM), ("press", DARK), ("deact", DARKER)):
        save("Property/obj_txtbtn_bg_%s.png" % state, panel(16, 16, fill, EDGE_BOTTOM, EDGE_TOP, 1))
    for state, fill in (("none", BASE), ("over", EDGE_BOTTOM), ("press", DARK)):
        save("Property/property_txtbtn_bg_%s.png" % state, panel(16, 16, fill, EDGE_BOTTOM, EDGE_TOP, 1))
    save("Property/obj_tab_arrow_left_none.png", chevron(12, LIGHT, "left"))
    save("Property/obj_tab_arrow_right_none.png", chevron(12, LIGHT, "right"))
    save("Property/obj_tab_arrow_left_over.png", chevron(12, BRIGHT, "left"))
    save("Property/obj_tab_arrow_right_over.png", chevron(12, BRIGHT, "right"))
    save("Property/obj_img_tree_line.png", dot_row(9, 9, EDGE_BOTTOM, vertical=True))
    save("Property/obj_img_tree_more.png", triangle(9, LIGHT, "right"))
    save("Property/obj_img_tree_open.png", triangle(9, LIGHT, "down"))

    # pop-up dialogs: sections, eyedropper, second button look
    save("Popup/pop_btn_section_open_none.png", chevron(12, LIGHT, "down"))
    save("Popup/pop_btn_section_close_none.png", chevron(12, LIGHT, "up"))
    save("Popup/pop_btn_spoid_none.png", dropper(24, LIGHT))
    save("Popup/pop_btn_spoid_over.png", dropper(24, BRIGHT))
    save("Popup/pop_btn_spoid_on.png", dropper(24, ACCENT))
    for state, fill in (("none", BASE), ("over", EDGE_BOTTOM), ("press", DARK)):
        save("Popup/pop_txtbtn2_bg_%s.png" % state, panel(16, 16, fill, EDGE_BOTTOM, EDGE_TOP, 1))
    save("Cursors/spoid.png", dropper(24, BRIGHT))

    # dock title bars
    save("WidgetTitleBar/WidgetTitlebar_img_bg.png", gradient(8, 20, hex_colour("#505052"), BASE))
    for state, colour in (("none", LIGHT), ("over", BRIGHT)):
        save("WidgetTitleBar/WidgetTitlebar_btn_hidden_left_%s.png" % state, chevron(16, colour, "left"))
        save("WidgetTitleBar/WidgetTitlebar_btn_hidden_right_%s.png" % state, chevron(16, colour, "right"))
        save("WidgetTitleBar/WidgetTitlebar_btn_win_close_%s.png" % state, cross(16, colour))
        save("WidgetTitleBar/WidgetTitlebar_btn_win_floating_%s.png" % state, arrows_out(16, colour))
        save("WidgetTitleBar/WidgetTitlebar_btn_win_refloating_%s.png" % state, arrows_in(16, colour))
        save("WidgetTitleBar/WidgetTitlebar_btn_win_fit_%s.png" % state, frame_icon(16, colour))
        save("WidgetTitleBar/WidgetTitlebar_btn_win_resize_%s.png" % state, minus(16, colour))

    # docking bars
    save("HideBar/hidebar_img_bg.png", panel(25, 40, DARK, EDGE_TOP, EDGE_BOTTOM))
    save("HideBar/hidebar_img_bar.png", panel(20, 2, EDGE_TOP, EDGE_TOP, EDGE_BOTTOM))
    save("HideBar/hidebar_btn_colorpalette_Open.png", chevron(16, LIGHT, "left"))
    save("HideBar/hidebar_btn_colorpalette_Close.png", chevron(16, LIGHT, "right"))

    # tool bars
    save("ToolBar/toolbar_bg_left.png", panel(6, 28, BASE, EDGE_BOTTOM, EDGE_TOP))
    save("ToolBar/toolbar_bg_right.png", panel(6, 28, BASE, EDGE_BOTTOM, EDGE_TOP))
    save("ToolBar/toolbar_separate.png", dot_row(2, 20, EDGE_BOTTOM, vertical=True))
    for state, colour in (("none", LIGHT), ("over", BRIGHT), ("on", ACCENT)):
        save("ToolBar/toolbar_common_drop_%s.png" % state, triangle(7, colour, "down"))
    save_svg("ToolBar/Toolbar_Handle.svg", '<g fill="#727275">' + "".join(
        '<rect x="3" y="%d" width="2" height="2"/>' % y for y in range(4, 22, 4)) + "</g>", 8, 24)
    save_svg("ToolBar/Toolbar_Handle_Vertical.svg", '<g fill="#727275">' + "".join(
        '<rect x="%d" y="3" width="2" height="2"/>' % x for x in range(4, 22, 4)) + "</g>", 24, 8)
    save_svg("ToolBar/Toolbar_More.svg", '<path d="M6 6l6 6-6 6M12 6l6 6-6 6" stroke="#AFAFB2" fill="none" stroke-width="1.6"/>')
    save_svg("ToolBar/Toolbar_More_Over.svg", '<path d="M6 6l6 6-6 6M12 6l6 6-6 6" stroke="#FFFFFF" fill="none" stroke-width="1.6"/>')
    for name, fill, stroke in (("None", "none", "none"), ("Over", "#505052", "#6A6A6D"), ("On", "#2B5D8F", "#3D8EE0"),
                               ("Press", "#252526", "#3D8EE0")):
        save_svg("ToolBar/Toolbar_MouseAction_%s.svg" % name,
                 '<rect x="0.5" y="0.5" width="27" height="23" rx="2" fill="%s" stroke="%s"/>' % (fill, stroke), 28, 24)

    # the about picture of the main window
    about = gradient(400, 240, hex_colour("#505052"), DARKER)
    for y in range(118, 122):
        for x in range(40, 360):
            about[y][x] = ACCENT
    save("Popup/about.png", about)

    # title-bar menu entries
    save("TitleBar/titlebar_menu_new.png", page(16, LIGHT))
    save("TitleBar/titlebar_menu_open.png", folder(16, LIGHT))

    # pieces of the application style
    save("Common/img_line.png", panel(4, 2, EDGE_TOP, EDGE_TOP, EDGE_BOTTOM))
    save("Common/btn_dropbox_none.png", triangle(9, LIGHT, "down"))
    save("Common/btn_dropbox_over.png", triangle(9, BRIGHT, "down"))
    for sign, painter in (("plus", plus), ("minus", minus)):
        save("Common/btn_spin_%s_none.png" % sign, painter(9, LIGHT))
        save("Common/btn_spin_%s_over.png" % sign, painter(9, BRIGHT))
        for state, fill in (("none", BASE), ("on", DARK), ("disable", DARKER)):
            save("Common/btn_spin_%s_bg_%s.png" % (sign, state), panel(12, 9, fill, EDGE_BOTTOM, EDGE_TOP))
    save("Common/img_control_horizontal_bar.png", panel(8, 4, ACCENT, ACCENT, ACCENT))
    save("Common/img_control_horizontal_bar_bg.png", panel(8, 4, DARK, EDGE_TOP, EDGE_BOTTOM))
    save("Common/img_control_horizontal_point.png", triangle(11, LIGHT, "down"))
    save("Common/img_control_vertical_bar.png", panel(4, 8, ACCENT, ACCENT, ACCENT))
    save("Common/img_control_vertical_bar_bg.png", panel(4, 8, DARK, EDGE_TOP, EDGE_BOTTOM))
    save("Common/img_control_vertical_point.png", triangle(11, LIGHT, "right"))
    # the idle filled part of the property sliders
    save("Common/img_control_horizontal_bar_2.png", panel(8, 4, LIGHT, LIGHT, LIGHT))
    save("Common/img_control_vertical_bar_2.png", panel(4, 8, LIGHT, LIGHT, LIGHT))
    for kind in ("horizontal", "vertical"):
        size = (16, 10) if kind == "horizontal" else (10, 16)
        save("Common/scroll_img_bg_%s_none.png" % kind, panel(size[0], size[1], DARK, DARK, DARK))
        save("Common/scroll_img_bg_%s_over.png" % kind, panel(size[0], size[1], BASE, BASE, BASE))
        save("Common/scroll_img_bg_%s_back.png" % kind, panel(size[0], size[1], DARKER, DARKER, DARKER))
    save("Common/scroll_img_bg_o_none.png", panel(10, 10, DARK, DARK, DARK))
    save("Common/scroll_img_bg_o_over.png", panel(10, 10, BASE, BASE, BASE))
    save("Common/scroll_img_handle_none.png", panel(10, 16, EDGE_BOTTOM, EDGE_BOTTOM, EDGE_TOP, 1))
    save("Common/scroll_img_handle_over.png", panel(10, 16, LIGHT, LIGHT, EDGE_BOTTOM, 1))
    save("Common/scroll_img_handle_horizontal_over.png", panel(16, 10, LIGHT, LIGHT, EDGE_BOTTOM, 1))


if __name__ == "__main__":
    draw_all()
