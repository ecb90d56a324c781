#!/usr/bin/env python3
"""Draws the component icons of resources/common/images as PNG files, one folder per palette.

The icons are simple filled polygons; run this script after changing a shape and commit the result.
"""
import os

from icondraw import bar, circle, rect, render

SIZE = 48
# Corners of the polygons that stand for circles.
ROUND = 40
PALETTES = {"Day": (0x0E, 0x10, 0x11), "Dusk": (0x87, 0x8F, 0x8F), "Night": (0x87, 0x8F, 0x8F)}
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "images")

SHAPES = {
    "Open_tree": [[(6, 14), (42, 14), (24, 36)]],
    "Close_tree": [[(14, 6), (36, 24), (14, 42)]],
    "Minimize": [rect(8, 34, 40, 40)],
    "Maximize": [rect(8, 8, 40, 14), rect(8, 8, 13, 40), rect(35, 8, 40, 40), rect(8, 35, 40, 40)],
    "X": [bar((10, 10), (38, 38), 6), bar((38, 10), (10, 38), 6)],
    "share": [circle(12, 24, 6, ROUND), circle(36, 12, 6, ROUND), circle(36, 36, 6, ROUND),
              bar((12, 24), (36, 12), 3), bar((12, 24), (36, 36), 3)],
    "usb": [rect(20, 4, 28, 30), bar((24, 30), (24, 44), 8), rect(14, 20, 34, 30)],
    "chat": [rect(6, 8, 42, 32), [(12, 32), (22, 32), (12, 42)]],
    "Export": [rect(21, 16, 27, 40), [(12, 18), (24, 4), (36, 18)], rect(6, 38, 42, 44)],
    "confirmed": [bar((8, 26), (20, 38), 7), bar((18, 38), (40, 10), 7)],
    "error": [bar((10, 10), (38, 38), 7), bar((38, 10), (10, 38), 7)],
    "arrow_left": [[(32, 6), (12, 24), (32, 42)]],
    "arrow_right": [[(16, 6), (36, 24), (16, 42)]],
    "fullArrowRight": [rect(4, 20, 30, 28), [(28, 8), (46, 24), (28, 40)]],
}
# Area folder, icon names and, for coloured icons, a fixed colour instead of the palette's.
SETS = [
    ("Components", ["Open_tree", "Close_tree", "Minimize", "Maximize", "X", "share", "usb", "chat", "Export"], None),
    ("Components", ["Open_tree_blue:Open_tree", "Close_tree_blue:Close_tree"], (0x35, 0xAA, 0xCB)),
    ("Settings", ["confirmed"], (0x2F, 0xC2, 0x5B)),
    ("Settings", ["error"], (0xFF, 0x40, 0x00)),
    ("RangePicker", ["arrow_left", "arrow_right", "fullArrowRight"], None),
]


def main():
    for area, names, fixed in SETS:
        for palette, colour in PALETTES.items():
            folder = os.path.join(ROOT, area, palette)
            os.makedirs(folder, exist_ok=True)
            for entry in names:
                name, _, shape = entry.partition(":")
                with open(os.path.join(folder, name + ".png"), "wb") as f:
                    f.write(render((SIZE, SIZE), SHAPES[shape or name], fixed or colour))


if __name__ == "__main__":
    main()
