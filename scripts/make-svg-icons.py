#!/usr/bin/env python3
"""Draws the SVG icons of resources/common/icons that the views tint themselves (one white shape each).

Run this script after changing a shape and commit the result.
"""
import os

from icondraw import bar, circle, rect, svg

SIZE = 48
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "icons")

ICONS = {
    # The hide button of the operator messages.
    "close.svg": [bar((12, 12), (36, 36), 5), bar((36, 12), (12, 36), 5)],
    # The zoom buttons of the overview chart; the minus is drawn as a thin bar by its button.
    "Plus.svg": [rect(21, 6, 27, 42), rect(6, 21, 42, 27)],
    "Minus.svg": [rect(6, 21, 42, 27)],
    # The navigation panel: the sensor troubles button (signal bars struck through) and the tick
    # that keeps a manual position RMS.
    "signal-fail.svg": [rect(6, 34, 12, 42), rect(16, 26, 22, 42), rect(26, 18, 32, 42), rect(36, 10, 42, 42),
                        bar((6, 8), (42, 40), 4)],
    "ok.svg": [bar((8, 26), (19, 37), 5), bar((19, 37), (40, 12), 5)],
    # The alerts: the hazard list of a row ("more"), a caution marked read, the mute button.
    "more.svg": [circle(10, 24, 4.5, 24), circle(24, 24, 4.5, 24), circle(38, 24, 4.5, 24)],
    "check.svg": [bar((8, 25), (19, 36), 4.5), bar((19, 36), (40, 13), 4.5)],
    "mute.svg": [rect(6, 18, 14, 30), [(14, 18), (24, 8), (24, 40), (14, 30)],
                 bar((29, 17), (43, 31), 4), bar((43, 17), (29, 31), 4)],
}


def main():
    for name, polygons in ICONS.items():
        with open(os.path.join(ROOT, name), "w") as f:
            f.write(svg((SIZE, SIZE), polygons))


if __name__ == "__main__":
    main()
