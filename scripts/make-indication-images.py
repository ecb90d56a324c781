#!/usr/bin/env python3
"""Draws the images of the indication bar (resources/common/images/Indication) as PNG files, one
folder per palette, in the palette's indication text colour.

Shapes are filled polygons, minus optional holes; run this script after changing a shape and commit
the result.
"""
import os

from icondraw import arc_bars, bar, circle, polyline, rect, render

# Corners of the polygons that stand for circles.
ROUND = 40
PALETTES = {"Day": (0xD7, 0xEE, 0xEC), "Dusk": (0x83, 0xBA, 0xB5), "Night": (0x5E, 0x9B, 0x95)}
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "images", "Indication")

SPEAKER = [rect(6, 18, 14, 30), [(14, 18), (24, 8), (24, 40), (14, 30)]]

# name: (width, height, filled polygons, holes)
IMAGES = {
    "VectorMark": (32, 32, [bar((5, 27), (24, 8), 2.5), bar((8, 16), (16, 24), 2.5),
                            [(28, 4), (16, 9), (23, 16)]], []),
    "Waterpost": (24, 48, [rect(9, 2, 13, 40), rect(13, 5, 20, 7.5), rect(13, 13, 18, 15.5),
                           rect(13, 21, 20, 23.5), rect(13, 29, 18, 31.5)]
                  + polyline([(1, 42), (6, 38.5), (11, 42), (16, 38.5), (21, 42)], 2.5)
                  + polyline([(1, 47), (6, 43.5), (11, 47), (16, 43.5), (21, 47)], 2.5), []),
    "GroundCheck": (48, 48, [[(24, 27), (30, 34), (30, 46), (18, 46), (18, 34)],
                             bar((24, 30), (11, 7.5), 2.5), bar((24, 30), (37, 7.5), 2.5)]
                    + arc_bars(24, 30, 26, 240, 300, 2.5), []),
    "Anchor": (48, 48, [circle(24, 7, 5, ROUND), rect(14, 14, 34, 17), rect(22.5, 11, 25.5, 42),
                        [(6, 24), (13, 26), (9, 31)], [(42, 24), (35, 26), (39, 31)]]
               + arc_bars(24, 25, 16, 20, 160, 3.5), [circle(24, 7, 2.5, ROUND)]),
    "SoundOn": (48, 48, SPEAKER + arc_bars(24, 24, 9, -45, 45, 3) + arc_bars(24, 24, 16, -50, 50, 3), []),
    "SoundOff": (48, 48, SPEAKER + [bar((30, 16), (44, 32), 3.5), bar((44, 16), (30, 32), 3.5)], []),
}


def main():
    for palette, colour in PALETTES.items():
        folder = os.path.join(ROOT, palette)
        os.makedirs(folder, exist_ok=True)
        for name, (width, height, polygons, holes) in IMAGES.items():
            with open(os.path.join(folder, name + ".png"), "wb") as f:
                f.write(render((width, height), polygons, colour, holes))


if __name__ == "__main__":
    main()
