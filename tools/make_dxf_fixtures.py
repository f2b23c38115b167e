#!/usr/bin/env python3
"""Writes the garment DXF fixtures of tests/DXF/fixtures the way other pattern programs write them:
R12 drawings with TABLES, handles and right-aligned group codes, the pattern layers of the AAMA/ASTM
convention, mixed-case key texts, INSERTs, a graded piece with a RUL file, an inch file and a name in
the Windows-1252 code page.

Usage: make_dxf_fixtures.py [output folder]   (default: tests/DXF/fixtures beside this script)
"""

import os
import sys


class Drawing:
    """Groups of a text DXF: right-aligned codes, CR LF line ends, a handle on every entity."""

    def __init__(self, handles=True, right_aligned=True, line_end="\r\n"):
        self.lines = []
        self.handles = handles
        self.right_aligned = right_aligned
        self.line_end = line_end
        self.next_handle = 0x20

    def group(self, code, value):
        code_text = "%3d" % code if self.right_aligned else str(code)
        if isinstance(value, float):
            value = ("%.4f" % value).rstrip("0").rstrip(".") if value != int(value) else "%.1f" % value
        self.lines.append(code_text)
        self.lines.append(value if isinstance(value, (str, bytes)) else str(value))

    def entity(self, name, layer):
        self.group(0, name)
        if self.handles:
            self.group(5, "%X" % self.next_handle)
            self.next_handle += 1
        self.group(8, str(layer))

    def point(self, layer, x, y, angle=None):
        self.entity("POINT", layer)
        self.group(10, float(x))
        self.group(20, float(y))
        self.group(30, 0.0)
        if angle is not None:
            self.group(50, float(angle))

    def line(self, layer, a, b):
        self.entity("LINE", layer)
        self.group(10, float(a[0]))
        self.group(20, float(a[1]))
        self.group(30, 0.0)
        self.group(11, float(b[0]))
        self.group(21, float(b[1]))
        self.group(31, 0.0)

    def polyline(self, layer, points, closed, vertex_layer=True):
        self.entity("POLYLINE", layer)
        self.group(66, 1)
        self.group(10, 0.0)
        self.group(20, 0.0)
        self.group(30, 0.0)
        # Bit 1 closed; bit 128 (linetype pattern continuous) as several programs set it.
        self.group(70, (1 if closed else 0) | 128)
        for (x, y) in points:
            self.group(0, "VERTEX")
            if self.handles:
                self.group(5, "%X" % self.next_handle)
                self.next_handle += 1
            if vertex_layer:
                self.group(8, str(layer))
            self.group(10, float(x))
            self.group(20, float(y))
            self.group(30, 0.0)
        self.group(0, "SEQEND")
        self.group(8, str(layer))

    def lwpolyline(self, layer, points, closed):
        self.entity("LWPOLYLINE", layer)
        self.group(100, "AcDbEntity")
        self.group(90, len(points))
        self.group(70, 1 if closed else 0)
        for (x, y) in points:
            self.group(10, float(x))
            self.group(20, float(y))

    def text(self, layer, x, y, value):
        self.entity("TEXT", layer)
        self.group(10, float(x))
        self.group(20, float(y))
        self.group(30, 0.0)
        self.group(40, 5.0)
        self.group(1, value)

    def insert(self, name, x, y):
        self.entity("INSERT", 1)
        self.group(2, name)
        self.group(10, float(x))
        self.group(20, float(y))
        self.group(30, 0.0)

    def header(self, version="AC1009", codepage=None, units=None):
        self.group(0, "SECTION")
        self.group(2, "HEADER")
        self.group(9, "$ACADVER")
        self.group(1, version)
        if codepage:
            self.group(9, "$DWGCODEPAGE")
            self.group(3, codepage)
        if units is not None:
            self.group(9, "$INSUNITS")
            self.group(70, units)
        self.group(9, "$EXTMIN")
        self.group(10, 0.0)
        self.group(20, 0.0)
        self.group(0, "ENDSEC")

    def tables(self, layers):
        self.group(0, "SECTION")
        self.group(2, "TABLES")
        self.group(0, "TABLE")
        self.group(2, "VPORT")
        self.group(70, 1)
        self.group(0, "VPORT")
        self.group(2, "*ACTIVE")
        self.group(70, 0)
        self.group(0, "ENDTAB")
        self.group(0, "TABLE")
        self.group(2, "LTYPE")
        self.group(70, 1)
        self.group(0, "LTYPE")
        self.group(2, "CONTINUOUS")
        self.group(70, 0)
        self.group(3, "Solid line")
        self.group(72, 65)
        self.group(73, 0)
        self.group(40, 0.0)
        self.group(0, "ENDTAB")
        self.group(0, "TABLE")
        self.group(2, "LAYER")
        self.group(70, len(layers))
        for layer in layers:
            self.group(0, "LAYER")
            self.group(2, str(layer))
            self.group(70, 0)
            self.group(62, 7)
            self.group(6, "CONTINUOUS")
        self.group(0, "ENDTAB")
        self.group(0, "TABLE")
        self.group(2, "STYLE")
        self.group(70, 1)
        self.group(0, "STYLE")
        self.group(2, "STANDARD")
        self.group(70, 0)
        self.group(40, 0.0)
        self.group(41, 1.0)
        self.group(3, "txt")
        self.group(0, "ENDTAB")
        self.group(0, "ENDSEC")

    def begin_section(self, name):
        self.group(0, "SECTION")
        self.group(2, name)

    def end_section(self):
        self.group(0, "ENDSEC")

    def begin_block(self, name):
        self.group(0, "BLOCK")
        if self.handles:
            self.group(5, "%X" % self.next_handle)
            self.next_handle += 1
        self.group(8, "0")
        self.group(2, name)
        self.group(70, 0)
        self.group(10, 0.0)
        self.group(20, 0.0)
        self.group(30, 0.0)
        self.group(3, name)

    def end_block(self):
        self.group(0, "ENDBLK")
        if self.handles:
            self.group(5, "%X" % self.next_handle)
            self.next_handle += 1
        self.group(8, "0")

    def data(self, encoding="cp1252"):
        out = bytearray()
        end = self.line_end.encode("ascii")
        for line in self.lines + ["  0" if self.right_aligned else "0", "EOF"]:
            out += (line if isinstance(line, bytes) else line.encode(encoding)) + end
        return bytes(out)


LAYERS = [0, 1, 2, 3, 4, 7, 8, 11, 13, 14]

# The front: a rectangle with a curved corner (curve points on layer 3), notches as a POINT with an
# angle and as a short LINE, grain, an internal line, a cut-out, a drill hole and a sew line.
FRONT = [(0, 0), (200, 0), (200, 250), (190, 275), (170, 292), (140, 300), (0, 300)]
FRONT_CURVE = [(190, 275), (170, 292)]


def write_front(d, size, dx=0.0):
    outline = [(x + dx, y) for (x, y) in FRONT]
    d.polyline(1, outline, True)
    for p in outline:
        if (p[0] - dx, p[1]) not in FRONT_CURVE:
            d.point(2, *p)
    for (x, y) in FRONT_CURVE:
        d.point(3, x + dx, y)
    d.point(4, 100 + dx, 0, 90.0)
    d.line(4, (0 + dx, 150), (6 + dx, 150))
    d.point(13, 60 + dx, 200)
    d.line(7, (100 + dx, 50), (100 + dx, 250))
    d.polyline(8, [(50 + dx, 100), (150 + dx, 100)], False)
    d.polyline(11, [(90 + dx, 140), (110 + dx, 140), (110 + dx, 160), (90 + dx, 160)], True)
    d.polyline(14, [(10 + dx, 10), (190 + dx, 10), (190 + dx, 240), (10 + dx, 240)], True)
    d.text(1, 20 + dx, 20, "Piece Name: Front")
    d.text(1, 20 + dx, 30, "Size: " + size)
    d.text(1, 20 + dx, 40, "Quantity: 2")
    d.text(1, 20 + dx, 50, "Category: Body")


def pattern_program_file():
    d = Drawing()
    d.header(codepage="ANSI_1252")
    d.tables(LAYERS)
    d.begin_section("BLOCKS")
    d.begin_block("FRONT_M")
    write_front(d, "M")
    d.end_block()
    # The back drawn as two open halves, the second one running backwards.
    d.begin_block("BACK_M")
    d.polyline(1, [(0, 0), (180, 0), (180, 280)], False)
    d.polyline(1, [(0, 0), (0, 280), (180, 280)], False)
    d.text(1, 10, 10, "PIECE NAME: Back")
    d.text(1, 10, 20, "size: M")
    d.end_block()
    # A sleeve from a program that writes LWPOLYLINEs, named in the Windows-1252 code page.
    d.begin_block("SLEEVE_M")
    d.lwpolyline(1, [(0, 0), (150, 0), (150, 120), (0, 120)], True)
    d.text(1, 10, 10, "Piece name: \u00c4rmel")
    d.text(1, 10, 20, "SIZE: M")
    d.end_block()
    d.end_section()
    d.begin_section("ENTITIES")
    d.text(1, 0, 0, "Author: Other CAD")
    d.text(1, 0, 0, "Sample Size: M")
    d.insert("FRONT_M", 0, 0)
    d.insert("BACK_M", 300, 0)
    d.insert("SLEEVE_M", 600, 0)
    d.end_section()
    return d.data("cp1252")


# A piece in one size with grade labels on its corners and the rules in a RUL file.
YOKE = [(0, 0), (120, 0), (120, 40), (0, 40)]


def graded_file():
    d = Drawing()
    d.header()
    d.tables(LAYERS)
    d.begin_section("BLOCKS")
    d.begin_block("YOKE")
    d.polyline(1, YOKE, True)
    for i, (x, y) in enumerate(YOKE):
        d.text(1, x, y, "#%d" % (i + 1))
    d.text(1, 10, 10, "PIECE NAME: Yoke")
    d.text(1, 10, 20, "SIZE: M")
    d.end_block()
    d.end_section()
    d.begin_section("ENTITIES")
    d.text(1, 0, 0, "SAMPLE SIZE: M")
    d.insert("YOKE", 0, 0)
    d.end_section()
    return d.data()


def graded_rules():
    lines = [
        "UNITS: METRIC",
        "NUMBER OF SIZES: 3",
        "size list: S  M L",
        "SAMPLE SIZE: M",
        "RULE: DELTA 1",
        "-2,-1 0,0 2,1",
        "RULE: DELTA 2",
        "2,-1 0,0 -2,1",
        "RULE: DELTA 3",
        "2,1 0,0 -2,-1",
        "RULE: DELTA 4",
        "-2,1",
        "0,0 2,-1",
    ]
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


# A piece in inches from a program that writes LF line ends and plain codes.
def inch_file():
    d = Drawing(handles=False, right_aligned=False, line_end="\n")
    d.header(units=1)
    d.begin_section("BLOCKS")
    d.begin_block("CUFF_S")
    d.polyline(1, [(0, 0), (10, 0), (10, 2.5), (0, 2.5)], True, vertex_layer=False)
    d.text(1, 1, 1, "PIECE NAME: Cuff")
    d.text(1, 1, 2, "SIZE: S")
    d.end_block()
    d.end_section()
    d.begin_section("ENTITIES")
    d.text(1, 0, 0, "UNITS: ENGLISH")
    d.insert("CUFF_S", 0, 0)
    d.end_section()
    return d.data()


FIXTURES = {
    "pattern_program.dxf": pattern_program_file,
    "graded.dxf": graded_file,
    "graded.RUL": graded_rules,
    "inch.dxf": inch_file,
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "DXF", "fixtures")
    os.makedirs(folder, exist_ok=True)
    for name, make in FIXTURES.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(make())


if __name__ == "__main__":
    main()
