#!/usr/bin/env python3
"""Draws the SVG icons of resources/common/icons that the views tint themselves (one white shape each).

Run this script after changing a shape and commit the result.
"""
import os

from icondraw import arc, bar, circle, polyline, rect, svg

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
    "check.svg": [bar((8, 25), (19, 36), 7), bar((19, 36), (40, 13), 7)],
    "mute.svg": [rect(6, 18, 14, 30), [(14, 18), (24, 8), (24, 40), (14, 30)],
                 bar((29, 17), (43, 31), 4), bar((43, 17), (29, 31), 4)],
}


def outline(x0, y0, x1, y1, width):
    """The four sides of a rectangle as bars (the icons are one fill, without holes)."""
    return [rect(x0, y0, x1, y0 + width), rect(x0, y1 - width, x1, y1),
            rect(x0, y0, x0 + width, y1), rect(x1 - width, y0, x1, y1)]


def monitor(x0, y0, x1, y1):
    """A screen with its stand."""
    mid = (x0 + x1) / 2
    return outline(x0, y0, x1, y1, 3) + [rect(mid - 2, y1, mid + 2, y1 + 5), rect(mid - 8, y1 + 5, mid + 8, y1 + 8)]


def page(x0, y0, x1, y1):
    """A sheet with lines of text."""
    return outline(x0, y0, x1, y1, 3) + [rect(x0 + 7, y, x1 - 7, y + 3) for y in range(y0 + 9, y1 - 6, 7)]


# The tiles of the System and Network settings menus, one picture each, so that a tile is found by
# its picture as well as by its title.
SETTINGS_TILES = {
    "interface.svg": monitor(6, 6, 42, 32) + [rect(12, 12, 24, 16), rect(12, 20, 36, 23)],
    "shortcuts.svg": outline(4, 12, 44, 38, 3)
        + [rect(x, y, x + 5, y + 5) for y in (17, 25) for x in (10, 18, 26, 34)] + [rect(14, 31, 34, 34)],
    "backup.svg": [rect(6, 8, 42, 15)] + outline(9, 15, 39, 42, 3) + [rect(19, 21, 29, 24)]
        + [[(17, 29), (31, 29), (24, 37)]],
    "remote.svg": monitor(4, 6, 30, 26) + outline(28, 20, 44, 36, 3) + [[(34, 24), (41, 31), (37, 31), (39, 35),
                                                                        (37, 36), (35, 32), (32, 34)]],
    "media.svg": outline(14, 16, 34, 44, 3) + outline(18, 4, 30, 16, 3) + [rect(21, 8, 23, 11), rect(25, 8, 27, 11)],
    "management.svg": [rect(6, y, 42, y + 3) for y in (11, 23, 35)]
        + [circle(x, y + 1.5, 5) for x, y in ((16, 11), (31, 23), (21, 35))],
    "units.svg": [bar((6, 36), (36, 6), 3), bar((12, 42), (42, 12), 3), bar((6, 36), (12, 42), 3),
                  bar((36, 6), (42, 12), 3)]
        + [bar((9 + 5 * i, 33 - 5 * i), (13 + 5 * i, 37 - 5 * i) if i % 2 else (15 + 5 * i, 39 - 5 * i), 2)
           for i in range(6)],
    "information.svg": [arc(24, 24, 18, 0, 360, 4, 48), circle(24, 14, 3), rect(22, 20, 26, 35)],
    "log.svg": page(10, 4, 38, 44),
    "licenses.svg": page(6, 4, 32, 40) + [arc(34, 32, 7, 0, 360, 3, 32), [(30, 38), (28, 46), (34, 43), (40, 46),
                                                                          (38, 38)]],
    "sensors.svg": [arc(24, 32, 17, 180, 360, 4), bar((24, 32), (34, 19), 3), circle(24, 32, 4), rect(4, 36, 44, 40)],
    "workstations.svg": monitor(2, 8, 24, 26) + monitor(24, 14, 46, 32),
    "radar.svg": [arc(24, 24, 19, 0, 360, 3, 48), arc(24, 24, 10, 0, 360, 2, 32), bar((24, 24), (37, 11), 3),
                  circle(24, 24, 3)],
    "network.svg": polyline([(10, 36), (24, 12), (38, 36), (10, 36)], 3)
        + [circle(24, 12, 6), circle(10, 36, 6), circle(38, 36, 6)],
    "permissions.svg": [arc(24, 19, 8, 180, 360, 4), rect(14, 19, 18, 24), rect(30, 19, 34, 24)]
        + outline(10, 23, 38, 42, 3) + [circle(24, 31, 3), rect(23, 31, 25, 37)],
    "connections.svg": [bar((8, 40), (20, 28), 4), bar((28, 20), (40, 8), 4)] + outline(16, 18, 30, 32, 3)
        + [bar((30, 22), (36, 16), 3), bar((26, 34), (32, 28), 3)],
    "devices.svg": outline(4, 26, 44, 40, 3) + [circle(12, 33, 2.5), circle(19, 33, 2.5)]
        + [rect(34, 8, 37, 26), rect(11, 14, 14, 26)],
    "wifi.svg": [circle(24, 38, 4)] + [arc(24, 38, r, 225, 315, 4) for r in (11, 19, 27)],
}


def main():
    for name, polygons in ICONS.items():
        with open(os.path.join(ROOT, name), "w") as f:
            f.write(svg((SIZE, SIZE), polygons))
    for name, polygons in SETTINGS_TILES.items():
        with open(os.path.join(ROOT, "settings", name), "w") as f:
            f.write(svg((SIZE, SIZE), polygons))


if __name__ == "__main__":
    main()
