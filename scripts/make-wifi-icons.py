#!/usr/bin/env python3
"""Draws the Wi-Fi network icons of the access point page: a signal fan of three strengths, each
plain and with a padlock for a protected network, per palette and for a normal and a highlighted
(selected) row. The shapes are drawn on a 24 x 24 grid and written at 48 x 48 pixels. Run this
script after changing a shape and commit the pictures it writes.
"""
import os

from icondraw import add, arc, circle, cut, rasterise, rect, ring

GRID = 24
PIXELS = 48
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "images",
                    "Settings", "wifi")
# Per palette: the lit bars and the dim ones, on a normal row and on a highlighted row.
COLOURS = {
    "DAY": {"Normal": ((0x1E, 0x2B, 0x33), (0xB4, 0xBE, 0xC4)),
            "Highlight": ((0xFF, 0xFF, 0xFF), (0x7F, 0xC8, 0xBC))},
    "DUSK": {"Normal": ((0xC8, 0xD4, 0xD0), (0x4A, 0x5A, 0x58)),
             "Highlight": ((0xFF, 0xFF, 0xFF), (0x5E, 0x8E, 0x86))},
    "NIGHT": {"Normal": ((0x77, 0xA5, 0x99), (0x2A, 0x3A, 0x36)),
              "Highlight": ((0xA8, 0xCC, 0xC2), (0x3C, 0x5C, 0x54))},
}
# How many of the three arcs are lit.
STRENGTHS = {"wifi_full": 3, "wifi_middle": 2, "wifi_low": 1}

CX, CY = 11, 19


def fan(part):
    """The dot (part 0) or one of the three arcs (1 to 3) of the signal fan."""
    if part == 0:
        return add(circle(CX, CY, 1.8))
    return add(arc(CX, CY, 4.5 * part, 225, 315, 2.4))


def padlock():
    """A padlock in the lower right corner, on a cleared patch: shackle, body and keyhole."""
    return cut(rect(14, 9.5, 24, 23)) + ring(19, 13.5, 2.6, 1.4) + add(rect(15, 15, 23, 22)) + cut(circle(19, 18.3, 1))


def picture(lit, locked, colours):
    on, off = colours
    layers = []
    for part in range(4):
        layers += [(shape, mode, on if part <= lit else off) for shape, mode, _ in fan(part)]
    if locked:
        layers += [(shape, mode, on) for shape, mode, _ in padlock()]
    return rasterise((PIXELS, PIXELS), layers, on, scale=PIXELS / GRID)


def main():
    for palette, rows in COLOURS.items():
        for row, colours in rows.items():
            folder = os.path.join(ROOT, palette, row)
            os.makedirs(folder, exist_ok=True)
            for name, lit in STRENGTHS.items():
                for locked in (False, True):
                    with open(os.path.join(folder, ("lock_" if locked else "") + name + ".png"), "wb") as out:
                        out.write(picture(lit, locked, colours))


if __name__ == "__main__":
    main()
