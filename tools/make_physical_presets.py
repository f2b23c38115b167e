#!/usr/bin/env python3
"""Writes the physical-property presets the physical page offers (plain-text PSP records).

Each preset is one file named after it; the program takes the name from the file name. Values are
our own estimates of common fabric kinds: density in g/mm2, stretch and shear in g/s2, bending,
internal damping, buckling ratio, friction and buckling stiffness.

    tools/make_physical_presets.py            writes Assets/Preset/Physical_Property and Bond_SeamTaping
"""
import os
import sys

# name: (density, stretch weft, stretch warp, shear, bending weft, damping, buckling ratio,
#        friction, buckling stiffness, bending warp)
WHOLE = {
    "Cotton_Broadcloth": (0.00012, 80000, 95000, 12000, 1500, 0.0001, 0.7, 0.03, 0.5, 1700),
    "Denim_Heavy": (0.00040, 400000, 450000, 60000, 40000, 0.0002, 0.5, 0.04, 0.8, 45000),
    "Jersey_Knit": (0.00020, 15000, 30000, 4000, 600, 0.0001, 0.9, 0.03, 0.3, 700),
    "Silk_Charmeuse": (0.00008, 60000, 70000, 8000, 200, 0.0001, 0.8, 0.02, 0.2, 250),
    "Wool_Suiting": (0.00028, 150000, 180000, 25000, 9000, 0.0002, 0.6, 0.04, 0.6, 10000),
    "Leather_Lamb": (0.00060, 900000, 900000, 200000, 80000, 0.0003, 0.4, 0.05, 0.9, 80000),
}

PARTIAL = {
    "Fusible_Rigid": (0.00010, 4000000, 4000000, 1000000, 200000, 0.0001, 0.3, 0.03, 0.9, 200000),
    "Fusible_Soft": (0.00005, 400000, 400000, 80000, 20000, 0.0001, 0.5, 0.03, 0.6, 20000),
    "Seam_Tape_Clear": (0.00006, 2000000, 2000000, 300000, 5000, 0.0001, 0.6, 0.03, 0.5, 5000),
    "Seam_Tape_Stretch": (0.00006, 50000, 50000, 10000, 1000, 0.0001, 0.8, 0.03, 0.3, 1000),
}


def record(name, values):
    numbers = " ".join(repr(float(v)) for v in values) + " 0.0"
    return 'Version: 3\n"%s"\n%s\n' % (name, numbers)


def write(folder, presets):
    os.makedirs(folder, exist_ok=True)
    for name, values in presets.items():
        with open(os.path.join(folder, name + ".PSP"), "w", newline="\n") as out:
            out.write(record(name, values))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Assets", "Preset")
    write(os.path.join(root, "Physical_Property"), WHOLE)
    write(os.path.join(root, "Bond_SeamTaping"), PARTIAL)
    return 0


if __name__ == "__main__":
    sys.exit(main())
