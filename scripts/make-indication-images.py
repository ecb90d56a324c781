#!/usr/bin/env python3
"""Draws the images of the indication bar (resources/common/images/Indication) as PNG files, one
folder per palette, in the palette's indication text colour.

Shapes are filled polygons, minus optional holes; run this script after changing a shape and commit
the result. The drawing helpers are those of make-icons.py.
"""
import importlib.util
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_icons", os.path.join(HERE, "make-icons.py"))
icons = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(icons)
rect, bar, circle, inside = icons.rect, icons.bar, icons.circle, icons.inside

SUPERSAMPLE = 4
PALETTES = {"Day": (0xD7, 0xEE, 0xEC), "Dusk": (0x83, 0xBA, 0xB5), "Night": (0x5E, 0x9B, 0x95)}
ROOT = os.path.join(HERE, "..", "resources", "common", "images", "Indication")


def arc(cx, cy, r, start, end, width, steps=16):
    """Bars along a circular arc; angles in degrees, 0 pointing right, clockwise on screen."""
    points = [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
               cy + r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]
    return [bar(points[i], points[i + 1], width) for i in range(steps)]


def polyline(points, width):
    return [bar(points[i], points[i + 1], width) for i in range(len(points) - 1)]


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
                    + arc(24, 30, 26, 240, 300, 2.5), []),
    "Anchor": (48, 48, [circle(24, 7, 5), rect(14, 14, 34, 17), rect(22.5, 11, 25.5, 42),
                        [(6, 24), (13, 26), (9, 31)], [(42, 24), (35, 26), (39, 31)]]
               + arc(24, 25, 16, 20, 160, 3.5), [circle(24, 7, 2.5)]),
    "SoundOn": (48, 48, SPEAKER + arc(24, 24, 9, -45, 45, 3) + arc(24, 24, 16, -50, 50, 3), []),
    "SoundOff": (48, 48, SPEAKER + [bar((30, 16), (44, 32), 3.5), bar((44, 16), (30, 32), 3.5)], []),
}


def render(width, height, polygons, holes, colour):
    rows = []
    step = 1.0 / SUPERSAMPLE
    for py in range(height):
        row = bytearray([0])
        for px in range(width):
            hits = 0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    x, y = px + (sx + 0.5) * step, py + (sy + 0.5) * step
                    if any(inside(p, x, y) for p in polygons) and not any(inside(h, x, y) for h in holes):
                        hits += 1
            row += bytes(colour) + bytes([round(255 * hits / SUPERSAMPLE ** 2)])
        rows.append(bytes(row))
    return png(width, height, b"".join(rows))


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    for palette, colour in PALETTES.items():
        folder = os.path.join(ROOT, palette)
        os.makedirs(folder, exist_ok=True)
        for name, (width, height, polygons, holes) in IMAGES.items():
            with open(os.path.join(folder, name + ".png"), "wb") as f:
                f.write(render(width, height, polygons, holes, colour))


if __name__ == "__main__":
    main()
