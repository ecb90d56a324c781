#!/usr/bin/env python3
"""Draws the images of the grounding-check strip (resources/common/images/GroundCheck) as PNG
files, one folder per palette: the course-to-steer marker (CTS) in the strip's text colour, and the
turn arrow in the strip's line colour (Arrow) and in the alarm colour (Arrow_Red).

Run this script after changing a shape and commit the result.
"""
import os

from icondraw import render

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "images", "GroundCheck")
# Text, line and alarm colours of the style group groundCheckWidget.
PALETTES = {
    "Day": ((0xD7, 0xEE, 0xEC), (0x57, 0x89, 0x8E), (0xB4, 0x18, 0x30)),
    "Dusk": ((0x83, 0xBA, 0xB5), (0x45, 0x63, 0x66), (0xB4, 0x18, 0x30)),
    "Night": ((0x5E, 0x9B, 0x95), (0x39, 0x4E, 0x50), (0xC8, 0x13, 0x2F)),
}
SIZE = 32

# The marker: a triangle standing on the strip's bottom edge, its tip at the course to steer, with
# a notch that keeps it readable over the hazard bars.
CTS = [[(16, 3), (29, 29), (16, 23), (3, 29)]]
# A chevron pointing right.
ARROW = [[(6, 4), (14, 4), (26, 16), (14, 28), (6, 28), (18, 16)]]


def main():
    for palette, (text, line, alarm) in PALETTES.items():
        folder = os.path.join(ROOT, palette)
        os.makedirs(folder, exist_ok=True)
        for name, polygons, colour in (("CTS", CTS, text), ("Arrow", ARROW, line), ("Arrow_Red", ARROW, alarm)):
            with open(os.path.join(folder, name + ".png"), "wb") as f:
                f.write(render((SIZE, SIZE), polygons, colour))


if __name__ == "__main__":
    main()
