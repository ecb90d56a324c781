#!/usr/bin/env python3
"""Draws the sort marks of the table headers: "Sort.png", one triangle pointing up for the sorted
column (the views turn it upside down when the order is descending), and "Sort_default.png", a pair
of triangles for the columns that can be sorted, in the bottom panel's text colour of each palette.
Run this script after changing a shape and commit the pictures it writes.
"""
import os

from icondraw import add, rasterise

SIZE = 16
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "images", "Components")
# The bottom panel's text colour per palette.
COLOURS = {"Day": (0x38, 0x42, 0x41), "Dusk": (0x6F, 0xA8, 0x9D), "Night": (0x6E, 0x8E, 0x88)}

SORTED = add([(8, 3), (14, 12), (2, 12)])
SORTABLE = add([(8, 1), (13, 7), (3, 7)], [(3, 9), (13, 9), (8, 15)])

for palette, colour in COLOURS.items():
    for name, shapes in (("Sort.png", SORTED), ("Sort_default.png", SORTABLE)):
        with open(os.path.join(ROOT, palette, name), "wb") as f:
            f.write(rasterise((SIZE, SIZE), shapes, colour))
