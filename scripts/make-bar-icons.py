#!/usr/bin/env python3
"""Draws the PNG icons of the single-action bar, the main menu, the shut-down dialog and the cursor bar.

Every icon is built from filled polygons on a 48 x 48 grid: a shape either adds its area (in the icon's
colour or a colour of its own) or cuts it away again, in order. Icons that the views tint get one plain
colour; the cursor bar's indicators are shown as drawn, in the palette's colours. Run this script after
changing a shape and commit the pictures it writes.
"""
import math
import os

from icondraw import add, arc, bar, circle, cut, frame, polyline, rasterise, rect, ring

SIZE = 48
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common")
PALETTES = ("Day", "Dusk", "Night")
# Plain colour of the tinted icons (the views recolour them) and the cursor bar's colours per palette.
TINTED = (0xFF, 0xFF, 0xFF)
CURSOR = {"Day": (0x26, 0xAF, 0xA4), "Dusk": (0x1C, 0x84, 0x78), "Night": (0x18, 0x77, 0x69)}
LOW = {"Day": (0xE8, 0x4B, 0x3C), "Dusk": (0xB0, 0x3A, 0x2E), "Night": (0x8C, 0x2E, 0x25)}
WARN = {"Day": (0xE8, 0xA3, 0x3A), "Dusk": (0xB0, 0x7C, 0x2C), "Night": (0x8C, 0x63, 0x23)}


def path(points, width):
    """Layers of a line through the points with round joints."""
    return add(*polyline(points, width, round_joints=True))


# Letters as strokes in a box of 0..1 x 0..1; the curved ones use arcs.
LETTERS = {
    "T": [[(0, 0), (1, 0)], [(0.5, 0), (0.5, 1)]],
    "M": [[(0, 1), (0, 0), (0.5, 0.6), (1, 0), (1, 1)]],
    "N": [[(0, 1), (0, 0), (1, 1), (1, 0)]],
    "H": [[(0, 0), (0, 1)], [(1, 0), (1, 1)], [(0, 0.5), (1, 0.5)]],
    "R": [[(0, 1), (0, 0), (0.65, 0)], [(0, 0.5), (0.65, 0.5)], [(0.45, 0.5), (1, 1)]],
    "D": [[(0.5, 0), (0, 0), (0, 1), (0.5, 1)]],
    "C": [],
    "S": [],
}
LETTER_ARCS = {
    # (centre x, centre y, radius as a share of the height, start, end), in box units.
    "R": [(0.65, 0.25, 0.25, -90, 90)],
    "D": [(0.5, 0.5, 0.5, -90, 90)],
    "C": [(0.5, 0.5, 0.5, 40, 320)],
    "S": [(0.5, 0.25, 0.25, -20, -270), (0.5, 0.75, 0.25, -90, 160)],
}


def text(word, x, y, height, width, stroke):
    """The word's letters side by side in the box at (x, y), each letter `width` wide."""
    shapes = []
    gap = stroke * 1.6
    for i, letter in enumerate(word):
        left = x + i * (width + gap)
        for line in LETTERS[letter]:
            shapes += path([(left + px * width, y + py * height) for px, py in line], stroke)
        for cx, cy, r, start, end in LETTER_ARCS.get(letter, []):
            rx = r * height
            shapes += add(arc(left + cx * width, y + cy * height, rx, start, end, stroke))
    return shapes


def word(letters, height=20, stroke=4, y=None, width=None):
    """The word centred on the icon."""
    width = width or height * 0.7
    gap = stroke * 1.6
    total = len(letters) * width + (len(letters) - 1) * gap
    return text(letters, (SIZE - total) / 2, y if y is not None else (SIZE - height) / 2, height, width, stroke)


def up_mark():
    return add([(24, 2), (31, 10), (17, 10)])


def ship(cx, cy, length, beam):
    return [(cx, cy - length / 2), (cx + beam / 2, cy - length / 6), (cx + beam / 2, cy + length / 2),
            (cx - beam / 2, cy + length / 2), (cx - beam / 2, cy - length / 6)]


def radar():
    return (ring(24, 24, 19, 3) + ring(24, 24, 11, 3) + add(circle(24, 24, 3))
            + add([(24, 24), (24 + 19 * math.cos(math.radians(-60)), 24 + 19 * math.sin(math.radians(-60))),
                   (24 + 19 * math.cos(math.radians(-20)), 24 + 19 * math.sin(math.radians(-20)))]))


def power():
    return add(arc(24, 26, 15, -55, 235, 5)) + add(bar((24, 4), (24, 24), 5))


def question():
    return add(arc(24, 16, 9, 180, 405, 5)) + add(bar((30.4, 22.4), (24, 29), 5), bar((24, 28), (24, 33), 5),
                                                   circle(24, 40, 3.2))


def gear():
    teeth = [bar((24 + 11 * math.cos(a), 24 + 11 * math.sin(a)), (24 + 21 * math.cos(a), 24 + 21 * math.sin(a)), 7)
             for a in (math.radians(45 * i) for i in range(8))]
    return add(circle(24, 24, 15), *teeth) + cut(circle(24, 24, 6))


def cross(width=6):
    return add(bar((10, 10), (38, 38), width), bar((38, 10), (10, 38), width))


def slash():
    return cut(bar((4, 8), (44, 40), 8)) + add(bar((6, 8), (42, 40), 4))


def battery(colour, level=None, fill=None):
    """A battery lying on its side; level is the filled share, fill its colour."""
    shapes = frame(3, 13, 41, 35, 3) + add(rect(41, 19, 46, 29))
    if level:
        shapes += add(rect(7, 17, 7 + 30 * level, 31), colour=fill or colour)
    return shapes


def wifi():
    return (add(arc(24, 38, 30, 225, 315, 5), arc(24, 38, 20, 225, 315, 5), arc(24, 38, 10, 225, 315, 5))
            + add(circle(24, 38, 4)))


# Icons of the single-action bar per palette, "qrc:/common/images/LeftButtons/<palette>/Off/".
LEFT = {
    "Ahead": (add(ship(24, 26, 24, 11)) + add(bar((6, 6), (16, 6), 4), bar((6, 6), (6, 16), 4), bar((42, 6), (32, 6), 4),
                                                 bar((42, 6), (42, 16), 4), bar((6, 42), (16, 42), 4), bar((6, 42), (6, 32), 4),
                                                 bar((42, 42), (32, 42), 4), bar((42, 42), (42, 32), 4))),
    "TM": word("TM"),
    "RM": word("RM"),
    "N": up_mark() + word("N", height=26, y=16),
    "Cup": up_mark() + word("C", height=26, y=16, width=22),
    "Course": up_mark() + word("H", height=26, y=16),
    "M": up_mark() + word("R", height=26, y=16),
    "RadarMode": radar(),
}

# Icons of the bar and the menu, "qrc:/common/icons/Menu/".
MENU = {
    "Info": ring(24, 24, 19, 4) + add(rect(21.5, 20, 26.5, 36), circle(24, 13, 3.2)),
    "Anchor": (ring(24, 9, 4.5, 3.5) + add(bar((24, 13), (24, 42), 4), bar((14, 19), (34, 19), 4))
               + add(arc(24, 26, 16, 20, 160, 4)) + add([(5, 30), (12, 28), (8, 34)], [(43, 30), (36, 28), (40, 34)])),
    "Quick_settings": (add(bar((6, 12), (42, 12), 3), bar((6, 24), (42, 24), 3), bar((6, 36), (42, 36), 3))
                       + add(circle(15, 12, 5), circle(32, 24, 5), circle(20, 36, 5))),
    "MOB": (add(circle(24, 9, 5), bar((24, 15), (24, 28), 6), bar((13, 16), (35, 16), 4))
            + path([(4, 38), (10, 33), (16, 38), (22, 33), (28, 38), (34, 33), (40, 38), (44, 34)], 3.5)),
    "Event": add(bar((12, 4), (12, 44), 4), [(14, 6), (40, 13), (14, 22)]),
    "Help": question(),
    "STD": word("STD", height=20, stroke=3.5, width=11),
    "Catzoc": add([(14, 6), (22, 20), (6, 20)], [(34, 6), (42, 20), (26, 20)], [(24, 26), (32, 40), (16, 40)]),
    "TargetCross": (add([(24, 6), (40, 40), (8, 40)]) + cut([(24, 14), (34.5, 36), (13.5, 36)])
                    + cut(bar((4, 4), (44, 44), 8)) + add(bar((6, 6), (42, 42), 4))),
    "Simple_menu": add(rect(8, 11, 40, 16), rect(8, 21.5, 40, 26.5), rect(8, 32, 40, 37)),
    "SAR": (ring(24, 24, 14, 10) + cut(bar((8, 8), (15, 15), 5), bar((33, 8), (40, 15), 5), bar((8, 40), (15, 33), 5),
                                             bar((33, 40), (40, 33), 5))),
    "Alert": (add([(24, 4), (45, 42), (3, 42)]) + cut([(24, 12), (38.5, 38), (9.5, 38)])
              + add(rect(22, 18, 26, 30), circle(24, 34, 2.4))),
    "Logbook": frame(10, 4, 40, 44, 4) + add(rect(16, 4, 19, 44), rect(23, 14, 35, 17), rect(23, 22, 35, 25)),
    "Route": (path([(8, 40), (20, 22), (30, 30), (40, 8)], 3.5)
              + ring(8, 40, 4, 3) + ring(20, 22, 4, 3) + ring(30, 30, 4, 3) + ring(40, 8, 4, 3)),
    "Enc": (add([(4, 10), (16, 6), (32, 10), (44, 6), (44, 38), (32, 42), (16, 38), (4, 42)])
            + cut(bar((16, 9), (16, 36), 2.5), bar((32, 13), (32, 40), 2.5))),
    "Radar": radar(),
    "ManualUpdate": add(bar((12, 36), (36, 12), 9), [(7.5, 40.5), (9, 33), (15, 39)]) + cut(bar((31, 14), (34, 17), 10)),
    "Marker": add(circle(24, 18, 13), [(13, 24), (35, 24), (24, 44)]) + cut(circle(24, 18, 5)),
    "Observation": (add(circle(13, 30, 10), circle(35, 30, 10), rect(18, 14, 30, 28), rect(9, 10, 18, 24), rect(30, 10, 39, 24))
                    + cut(circle(13, 30, 5), circle(35, 30, 5))),
    "Target": add([(24, 4), (40, 42), (8, 42)]) + cut([(24, 13), (34.5, 38), (13.5, 38)]),
    "Settings": gear(),
    "Off": power(),
}

# Shut-down dialog, "qrc:/common/icons/".
DIALOG = {
    "reset": add(arc(24, 24, 16, -60, 250, 5)) + add([(30, 2), (40, 12), (26, 16)]),
    "off": power(),
    "cancel": cross(),
}


def navtex():
    return (frame(8, 4, 40, 44, 3.5) + add(rect(14, 12, 34, 15), rect(14, 19, 34, 22), rect(14, 26, 30, 29))
            + add(rect(14, 33, 34, 36)))


def cursor_icons(palette):
    colour, low, warn = CURSOR[palette], LOW[palette], WARN[palette]
    return {
        "wifi_on": wifi(),
        "wifi_off": wifi() + slash(),
        "Battery_full": battery(colour, 1.0),
        "Battery_60": battery(colour, 0.6),
        "Battery_30": battery(colour, 0.3, warn),
        "Battery_10": battery(colour, 0.15, low),
        "Battery_7": battery(colour, 0.07, low),
        "Battery_charge": battery(colour) + add([(24, 15), (15, 25.5), (23, 25.5), (20, 33), (30, 22), (22, 22)]),
        "Battery_unavailable": battery(colour) + add(bar((16, 19), (28, 29), 3.5), bar((28, 19), (16, 29), 3.5)),
    }


def write(folder, icons, colour):
    folder = os.path.join(ROOT, folder)
    os.makedirs(folder, exist_ok=True)
    for name, shapes in icons.items():
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(rasterise((SIZE, SIZE), shapes, colour))


def main():
    write("icons/Menu", MENU, TINTED)
    write("icons", DIALOG, TINTED)
    for palette in PALETTES:
        write(os.path.join("images/LeftButtons", palette, "Off"), LEFT, CURSOR[palette])
        write(os.path.join("images/Menu", palette, "Square"), {"Navtex": navtex()}, CURSOR[palette])
        write(os.path.join("images/CursorWidget", palette), cursor_icons(palette), CURSOR[palette])


if __name__ == "__main__":
    main()
