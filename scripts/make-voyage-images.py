#!/usr/bin/env python3
"""Draws the pictures of the voyage strip, the voyage page and the cross-track channel as PNG files
under resources/common/icons: own ship seen from above, bow up (Ship.png, black, as the channel
draws it), the course arrow of the leg table (course_arrow.png) and the turn arrow of the voyage
page, drawn as a fixed stem from the bottom to the centre (Route/Arrow_base.png) and a head from
the centre to the top that the page turns by the change of course (Route/Arrow.png).

Run this script after changing a shape and commit the result.
"""
import os

from icondraw import bar, circle, render

ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "icons")
BLACK = (0x00, 0x00, 0x00)
# The text colour of the voyage widget's dusk palette: readable on all three backgrounds.
LIGHT = (0x83, 0xBA, 0xB5)

# A hull 32 x 96 pixels: pointed bow, straight sides, square stern.
SHIP = [[(16, 0), (28, 22), (30, 34), (30, 92), (2, 92), (2, 34), (4, 22)]]
# An arrow pointing up.
COURSE_ARROW = [bar((16, 30), (16, 10), 6), [(16, 1), (27, 14), (5, 14)]]
# The turn arrow on a 48 x 48 grid turned about its centre.
ARROW_BASE = [bar((24, 46), (24, 24), 6), circle(24, 24, 4)]
ARROW_HEAD = [bar((24, 24), (24, 14), 6), [(24, 2), (35, 16), (13, 16)]]


def write(path, size, polygons, colour):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(render(size, polygons, colour))


def main():
    write(os.path.join(ICONS, "Ship.png"), (32, 96), SHIP, BLACK)
    write(os.path.join(ICONS, "course_arrow.png"), (32, 32), COURSE_ARROW, LIGHT)
    write(os.path.join(ICONS, "Route", "Arrow_base.png"), (48, 48), ARROW_BASE, LIGHT)
    write(os.path.join(ICONS, "Route", "Arrow.png"), (48, 48), ARROW_HEAD, LIGHT)


if __name__ == "__main__":
    main()
