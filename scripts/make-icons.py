#!/usr/bin/env python3
"""Draws the component icons of resources/common/images as PNG files, one folder per palette.

The icons are simple filled polygons; run this script after changing a shape and commit the result.
"""
import os
import struct
import zlib

SIZE = 48
SUPERSAMPLE = 4
PALETTES = {"Day": (0x0E, 0x10, 0x11), "Dusk": (0x87, 0x8F, 0x8F), "Night": (0x87, 0x8F, 0x8F)}
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "images")


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def bar(p, q, width):
    """A bar of the given width from point p to point q."""
    (x0, y0), (x1, y1) = p, q
    dx, dy = x1 - x0, y1 - y0
    length = (dx * dx + dy * dy) ** 0.5
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def circle(cx, cy, r, n=40):
    import math
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


SHAPES = {
    "Open_tree": [[(6, 14), (42, 14), (24, 36)]],
    "Close_tree": [[(14, 6), (36, 24), (14, 42)]],
    "Minimize": [rect(8, 34, 40, 40)],
    "Maximize": [rect(8, 8, 40, 14), rect(8, 8, 13, 40), rect(35, 8, 40, 40), rect(8, 35, 40, 40)],
    "X": [bar((10, 10), (38, 38), 6), bar((38, 10), (10, 38), 6)],
    "share": [circle(12, 24, 6), circle(36, 12, 6), circle(36, 36, 6),
              bar((12, 24), (36, 12), 3), bar((12, 24), (36, 36), 3)],
    "usb": [rect(20, 4, 28, 30), bar((24, 30), (24, 44), 8), rect(14, 20, 34, 30)],
    "chat": [rect(6, 8, 42, 32), [(12, 32), (22, 32), (12, 42)]],
    "Export": [rect(21, 16, 27, 40), [(12, 18), (24, 4), (36, 18)], rect(6, 38, 42, 44)],
    "confirmed": [bar((8, 26), (20, 38), 7), bar((18, 38), (40, 10), 7)],
    "error": [bar((10, 10), (38, 38), 7), bar((38, 10), (10, 38), 7)],
    "arrow_left": [[(32, 6), (12, 24), (32, 42)]],
    "arrow_right": [[(16, 6), (36, 24), (16, 42)]],
    "fullArrowRight": [rect(4, 20, 30, 28), [(28, 8), (46, 24), (28, 40)]],
}
# Area folder, icon names and, for coloured icons, a fixed colour instead of the palette's.
SETS = [
    ("Components", ["Open_tree", "Close_tree", "Minimize", "Maximize", "X", "share", "usb", "chat", "Export"], None),
    ("Components", ["Open_tree_blue:Open_tree", "Close_tree_blue:Close_tree"], (0x35, 0xAA, 0xCB)),
    ("Settings", ["confirmed"], (0x2F, 0xC2, 0x5B)),
    ("Settings", ["error"], (0xFF, 0x40, 0x00)),
    ("RangePicker", ["arrow_left", "arrow_right", "fullArrowRight"], None),
]


def inside(polygon, x, y):
    result = False
    j = len(polygon) - 1
    for i in range(len(polygon)):
        xi, yi = polygon[i]
        xj, yj = polygon[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def render(polygons, colour):
    rows = []
    step = 1.0 / SUPERSAMPLE
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            hits = 0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    x, y = px + (sx + 0.5) * step, py + (sy + 0.5) * step
                    if any(inside(p, x, y) for p in polygons):
                        hits += 1
            alpha = round(255 * hits / SUPERSAMPLE ** 2)
            row += bytes(colour) + bytes([alpha])
        rows.append(bytes(row))
    return png(b"".join(rows))


def png(raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    for area, names, fixed in SETS:
        for palette, colour in PALETTES.items():
            folder = os.path.join(ROOT, area, palette)
            os.makedirs(folder, exist_ok=True)
            for entry in names:
                name, _, shape = entry.partition(":")
                with open(os.path.join(folder, name + ".png"), "wb") as f:
                    f.write(render(SHAPES[shape or name], fixed or colour))


if __name__ == "__main__":
    main()
