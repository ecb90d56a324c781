#!/usr/bin/env python3
"""Draws the images of the route pages (resources/common/images/Routes) as PNG files, one folder per
palette: the settings gear of the hazards page's bottom bar, in the panels' text colour.

Run this script after changing a shape and commit the result.
"""
import math
import os

from icondraw import bar, circle, render

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "images", "Routes")
# Text colour of the panels per palette.
PALETTES = {
    "Day": (0xD7, 0xEE, 0xEC),
    "Dusk": (0x83, 0xBA, 0xB5),
    "Night": (0x5E, 0x9B, 0x95),
}
SIZE = 32


def gear():
    c = SIZE / 2
    teeth = [bar((c + 7 * math.cos(a), c + 7 * math.sin(a)), (c + 14 * math.cos(a), c + 14 * math.sin(a)), 5)
             for a in (math.radians(45 * i) for i in range(8))]
    return [circle(c, c, 10)] + teeth, [circle(c, c, 4)]


def main():
    polygons, holes = gear()
    for palette, colour in PALETTES.items():
        folder = os.path.join(ROOT, palette)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Settings.png"), "wb") as f:
            f.write(render((SIZE, SIZE), polygons, colour, holes))


if __name__ == "__main__":
    main()
