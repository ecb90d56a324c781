#!/usr/bin/env python3
"""Draws the images of the route pages (resources/common/images/Routes) as PNG files, one folder per
palette: the settings gear of the hazards page's bottom bar, in the panels' text colour; the check
marks of the planning table's first column (not checked, no finding, and a finding of each grade in
its warning colour); the current arrow of the planning table (Day only: the table tints nothing); and
the round button that deletes the waypoint or event mark offered on the chart, a cross on a face in the
palette's alarm red, drawn at twice its 70-pixel size.

Run this script after changing a shape and commit the result.
"""
import math
import os

from icondraw import add, bar, circle, polyline, rasterise, render

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "images", "Routes")
# Text colour of the panels per palette.
PALETTES = {
    "Day": (0xD7, 0xEE, 0xEC),
    "Dusk": (0x83, 0xBA, 0xB5),
    "Night": (0x5E, 0x9B, 0x95),
}
SIZE = 32
# A route check finding's grade colours: the same in every palette, as the alerts'.
FLASHES = {
    "FlashOrange.png": (0xFF, 0xA1, 0x00),
    "FlashYellow.png": (0xF2, 0xD0, 0x1C),
    "FlashRed.png": (0xC1, 0x1C, 0x1C),
}
CHECKED = (0x2E, 0xB8, 0x5C)
# The delete button per palette: rim, face and cross, dimmer towards the night.
DELETE_BUTTON = {
    "Day": ((0xF4, 0xD4, 0xD4), (0xC1, 0x1C, 0x1C), (0xFF, 0xFF, 0xFF)),
    "Dusk": ((0x9A, 0x5A, 0x5A), (0x8A, 0x16, 0x16), (0xD0, 0xC4, 0xC4)),
    "Night": ((0x6A, 0x3A, 0x3A), (0x5C, 0x10, 0x10), (0x9A, 0x80, 0x80)),
}
DELETE_GRID = 35
DELETE_PIXELS = 140


def gear():
    c = SIZE / 2
    teeth = [bar((c + 7 * math.cos(a), c + 7 * math.sin(a)), (c + 14 * math.cos(a), c + 14 * math.sin(a)), 5)
             for a in (math.radians(45 * i) for i in range(8))]
    return [circle(c, c, 10)] + teeth, [circle(c, c, 4)]


def cross():
    return [bar((8, 8), (24, 24), 4), bar((24, 8), (8, 24), 4)], []


def check():
    return polyline([(6, 17), (13, 24), (26, 9)], 4.5, round_joints=True), []


def flash():
    """A lightning flash: the finding's warning sign."""
    return [[(19, 2), (7, 18), (15, 18), (12, 30), (25, 13), (17, 13), (21, 2)]], []


def arrow_up():
    return [[(16, 3), (27, 15), (20, 15), (20, 29), (12, 29), (12, 15), (5, 15)]], []


def delete_button(rim, face, mark):
    c = DELETE_GRID / 2
    return (add(circle(c, c, 17, 96), colour=rim) + add(circle(c, c, 15.5, 96), colour=face)
            + add(bar((11, 11), (24, 24), 3.5), bar((24, 11), (11, 24), 3.5), colour=mark))


def write(folder, name, picture, colour):
    polygons, holes = picture
    with open(os.path.join(folder, name), "wb") as f:
        f.write(render((SIZE, SIZE), polygons, colour, holes))


def main():
    for palette, colour in PALETTES.items():
        folder = os.path.join(ROOT, palette)
        os.makedirs(folder, exist_ok=True)
        write(folder, "Settings.png", gear(), colour)
        write(folder, "Cross.png", cross(), colour)
        write(folder, "Check.png", check(), CHECKED)
        for name, flash_colour in FLASHES.items():
            write(folder, name, flash(), flash_colour)
        rim, face, mark = DELETE_BUTTON[palette]
        with open(os.path.join(folder, "deleteWPButton.png"), "wb") as f:
            f.write(rasterise((DELETE_PIXELS, DELETE_PIXELS), delete_button(rim, face, mark), face,
                              scale=DELETE_PIXELS / DELETE_GRID))
    write(os.path.join(ROOT, "Day"), "ArrowUp.png", arrow_up(), PALETTES["Day"])


if __name__ == "__main__":
    main()
