#!/usr/bin/env python3
"""Draws the choose button of the observation widget's objects under the cursor
(resources/common/images/Lop) as PNG files, one folder per palette: a reference point (a ring)
with a line of position through it, in the panels' text colour.

Run this script after changing a shape and commit the result.
"""
import os

from icondraw import bar, circle, render

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "images", "Lop")
# Text colour of the panels per palette.
PALETTES = {
    "Day": (0xD7, 0xEE, 0xEC),
    "Dusk": (0x83, 0xBA, 0xB5),
    "Night": (0x5E, 0x9B, 0x95),
}
SIZE = 32


def lop():
    c = SIZE / 2
    return [circle(c, c, 8), bar((3, SIZE - 3), (SIZE - 3, 3), 3)], [circle(c, c, 5)]


def main():
    polygons, holes = lop()
    for palette, colour in PALETTES.items():
        folder = os.path.join(ROOT, palette)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Lop.png"), "wb") as f:
            f.write(render((SIZE, SIZE), polygons, colour, holes))


if __name__ == "__main__":
    main()
