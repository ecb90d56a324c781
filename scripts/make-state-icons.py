#!/usr/bin/env python3
"""Draws the PNG icons of the radial state menu's buttons over the chart and the mouse cursors of the
interaction states.

Each button is a round face in the palette's button colour with a thin rim and a pictogram of its
interaction state; the pressed picture ("_press") has the lighter face of a pressed button. The shapes
are drawn on a 48 x 48 grid and written at 96 x 96 pixels so that the buttons stay sharp while they grow
under the pointer. Run this script after changing a shape and commit the pictures it writes.
"""
import math
import os

from icondraw import add, bar, circle, cut, rasterise, rect, ring

GRID = 48
PIXELS = 96
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "images",
                    "CursorIcons")
# Per palette: face, pressed face, rim and pictogram (the dialog buttons' colours of the style).
COLOURS = {
    "Day": ((0x06, 0x91, 0x7D), (0x12, 0xA0, 0x85), (0xB0, 0xDE, 0xD4), (0xCE, 0xEA, 0xE4)),
    "Dusk": ((0x00, 0x61, 0x58), (0x06, 0x77, 0x61), (0x4A, 0x77, 0x6F), (0x96, 0xB2, 0xAA)),
    "Night": ((0x16, 0x64, 0x57), (0x25, 0x77, 0x67), (0x72, 0x9B, 0x93), (0x77, 0xA5, 0x99)),
}


def crosshair(cx, cy, inner, outer, width):
    return add(bar((cx, cy - outer), (cx, cy - inner), width), bar((cx, cy + inner), (cx, cy + outer), width),
               bar((cx - outer, cy), (cx - inner, cy), width), bar((cx + inner, cy), (cx + outer, cy), width))


def magnifier(plus):
    shapes = ring(21, 21, 9, 3) + add(bar((27.5, 27.5), (36, 36), 5))
    if plus:
        shapes += add(bar((16, 21), (26, 21), 2.5), bar((21, 16), (21, 26), 2.5))
    return shapes


def corners(x0, y0, x1, y1, length, width):
    return add(bar((x0, y0), (x0 + length, y0), width), bar((x0, y0), (x0, y0 + length), width),
               bar((x1, y0), (x1 - length, y0), width), bar((x1, y0), (x1, y0 + length), width),
               bar((x0, y1), (x0 + length, y1), width), bar((x0, y1), (x0, y1 - length), width),
               bar((x1, y1), (x1 - length, y1), width), bar((x1, y1), (x1, y1 - length), width))


def pin(cx, top, radius, tip):
    """A map pin: a round head with a hole and a point below it."""
    cy = top + radius
    side = math.radians(35)
    return (add(circle(cx, cy, radius), [(cx - radius * math.cos(side), cy + radius * math.sin(side)),
                                         (cx + radius * math.cos(side), cy + radius * math.sin(side)),
                                         (cx, tip)])
            + cut(circle(cx, cy, radius * 0.4)))


# Pictograms by icon name, inside the face (a circle of radius 21 around the centre).
PICTOGRAMS = {
    # Viewing: the chart cursor.
    "touch_cross": crosshair(24, 24, 4, 14, 3) + add(circle(24, 24, 1.8)),
    # Electronic bearing line and variable range marker.
    "touch_measure": ring(24, 24, 10, 2.5) + add(bar((24, 24), (36, 12), 2.5), circle(24, 24, 2.5)),
    "touch_zoom": magnifier(True),
    # Object information: a picked object in a frame.
    "touch_frame": corners(12, 12, 36, 36, 7, 3) + add(rect(22.5, 22, 25.5, 31), circle(24, 18, 2)),
    "touch_lens": magnifier(False) + add(circle(21, 21, 3)),
    "touch_cursor_marker": pin(24, 10, 8, 37) + add(bar((16, 38), (32, 38), 2.5)),
    "touch_cursor_geo": crosshair(24, 24, 6, 13, 2.5) + ring(24, 24, 6, 2.5),
    # ARPA: a radar target with its vector.
    "touch_arpa": ring(20, 28, 6, 3) + add(bar((24.5, 23.5), (35, 13), 3), circle(20, 28, 2)),
}


# Mouse cursors of the interaction states by file name, centred on the hot spot (24, 24).
CURSORS = {
    "cursor_cross": crosshair(24, 24, 3, 16, 2),
    "cursor_fix_pos": crosshair(24, 24, 7, 18, 2) + ring(24, 24, 7, 2) + add(circle(24, 24, 1.5)),
    "cursor_measure": crosshair(24, 24, 3, 12, 2) + ring(24, 24, 16, 2),
    "cursor_zoom": crosshair(24, 24, 3, 9, 2) + ring(24, 24, 13, 2) + add(bar((33, 33), (44, 44), 3.5)),
    "cursor_frame": crosshair(24, 24, 3, 8, 2) + corners(10, 10, 38, 38, 7, 2),
    "cursor_lens": crosshair(24, 24, 3, 9, 2) + ring(24, 24, 14, 3),
    "cursor_marker": crosshair(24, 24, 3, 12, 2) + pin(34, 4, 5, 22),
    "cursor_geo": crosshair(24, 24, 5, 16, 2) + ring(24, 24, 5, 2),
    "cursor_arpa_add": crosshair(24, 24, 3, 10, 2) + ring(24, 24, 14, 2) + add(bar((36, 4), (36, 14), 2.5),
                                                                             bar((31, 9), (41, 9), 2.5)),
    # Over a tracked target: the same sight with a minus, the track is cancelled.
    "cursor_arpa_remove": crosshair(24, 24, 3, 10, 2) + ring(24, 24, 14, 2) + add(bar((31, 9), (41, 9), 2.5)),
}
# Per palette: the cursor's outline and its lines.
CURSOR_COLOURS = {
    "Day": ((0xFF, 0xFF, 0xFF), (0x10, 0x10, 0x10)),
    "Dusk": ((0x20, 0x20, 0x20), (0xC8, 0xC8, 0xC8)),
    "Night": ((0x00, 0x00, 0x00), (0x8A, 0x8A, 0x70)),
}


def outlined(shapes, outline, line):
    """The shapes over a halo of themselves pushed one pixel in each direction, so that they stand out
    on any chart colour."""
    halo = []
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, 1), (-1, 1), (1, -1)):
        halo += [([(x + dx, y + dy) for x, y in polygon], mode, outline) for polygon, mode, _ in shapes
                 if mode == "add"]
    return halo + [(polygon, mode, line) for polygon, mode, _ in shapes]


def button(face, rim, pictogram, shapes):
    """The round face with its rim and the pictogram on it; what the pictogram cuts away shows the face."""
    on_face = [(polygon, "add", face if mode == "cut" else (own or pictogram)) for polygon, mode, own in shapes]
    return add(circle(24, 24, 23.5, 96), colour=rim) + add(circle(24, 24, 22, 96), colour=face) + on_face


def main():
    for palette, (face, pressed, rim, pictogram) in COLOURS.items():
        folder = os.path.join(ROOT, palette)
        os.makedirs(folder, exist_ok=True)
        for name, shapes in PICTOGRAMS.items():
            for suffix, colour in (("", face), ("_press", pressed)):
                with open(os.path.join(folder, name + suffix + ".png"), "wb") as f:
                    picture = button(colour, rim, pictogram, shapes)
                    f.write(rasterise((PIXELS, PIXELS), picture, pictogram, scale=PIXELS / GRID))
        outline, line = CURSOR_COLOURS[palette]
        for name, shapes in CURSORS.items():
            with open(os.path.join(folder, name + ".png"), "wb") as f:
                f.write(rasterise((GRID, GRID), outlined(shapes, outline, line), line))


if __name__ == "__main__":
    main()
