#!/usr/bin/env python3
"""Draws the pictures of the wind rose in resources/common/icons/Weather: "nord.png", the letter N
that stands on the rose's north line, and "arrow0.png" to "arrow14.png", the wind arrow of each
speed class (a shaft pointing to the rose's centre with one half feather per class at its tail).
The views tint them, so they are drawn white. Run this script after changing a shape and commit
the pictures it writes.
"""
import os

from icondraw import add, bar, rasterise

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "icons", "Weather")
WHITE = (0xFF, 0xFF, 0xFF)
ARROW_SIZE = (32, 96)
CLASSES = 15


def north():
    return add(bar((8, 28), (8, 4), 5), bar((8, 4), (24, 28), 5), bar((24, 28), (24, 4), 5))


def arrow(speed_class):
    shaft_x, tail, tip = 12, 4, 92
    shapes = [bar((shaft_x, tail), (shaft_x, tip - 8), 3), [(shaft_x - 8, tip - 12), (shaft_x + 8, tip - 12), (shaft_x, tip)]]
    # Feathers from the tail down: full ones for two classes each, a half one for an odd class.
    y = tail + 2
    for _ in range(speed_class // 2):
        shapes.append(bar((shaft_x, y), (shaft_x + 16, y - 6), 3))
        y += 8
    if speed_class % 2:
        shapes.append(bar((shaft_x, y), (shaft_x + 8, y - 3), 3))
    return add(*shapes)


def main():
    with open(os.path.join(ROOT, "nord.png"), "wb") as f:
        f.write(rasterise((32, 32), north(), WHITE))
    for speed_class in range(CLASSES):
        with open(os.path.join(ROOT, "arrow%d.png" % speed_class), "wb") as f:
            f.write(rasterise(ARROW_SIZE, arrow(speed_class), WHITE))


if __name__ == "__main__":
    main()
