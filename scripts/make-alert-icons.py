#!/usr/bin/env python3
"""Draws the PNG icons of the alerts (resources/common/images/AlertsList), one folder per palette.

Each alert priority has its own shape: a caution a yellow square, a warning an orange circle, an
alarm a red triangle and an emergency alarm a red triangle inside a red ring, all with an
exclamation mark. The state adds a small badge at the lower right: a bent arrow for responsibility
transferred, a tick for rectified, a struck-out loudspeaker for silenced. The "on" picture of a
blinking pair is filled, the "off" picture only outlined; a "normal" (inactive) alert is outlined in
grey. The shapes are drawn on a 30 x 30 grid and written at 60 x 60 pixels so that they stay sharp on
scaled screens. Run this script after changing a shape and commit the pictures it writes.
"""
import os

from icondraw import add, bar, circle, cut, polyline, rasterise, rect

GRID = 30
PIXELS = 60
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "common", "images",
                    "AlertsList")
# The colours of the day palette; dusk and night dim them.
CAUTION = (0xFF, 0xD5, 0x00)
WARNING = (0xFF, 0xA1, 0x00)
ALARM = (0xFF, 0x40, 0x00)
NORMAL = (0x9A, 0xA4, 0xA6)
MARK = (0x1E, 0x1E, 0x1E)
BADGE = (0xFF, 0xFF, 0xFF)
PALETTES = {"day": 1.0, "dusk": 0.78, "night": 0.55}
STATES = ["transf", "ackn", "rectif", "sil", "unackn"]


def dim(colour, factor):
    return tuple(round(c * factor) for c in colour)


def square():
    return [[(3, 3), (27, 3), (27, 27), (3, 27)]], [[(6, 6), (24, 6), (24, 24), (6, 24)]]


def disc():
    return [circle(15, 15, 13)], [circle(15, 15, 10)]


def triangle():
    return [[(15, 2), (28.5, 27), (1.5, 27)]], [[(15, 7.5), (24, 24.5), (6, 24.5)]]


def exclamation(colour, top=9.0, bottom=19.0):
    return add(bar((15, top), (15, bottom - 2), 3), circle(15, bottom + 2, 1.7), colour=colour)


def shape_layers(shape, colour, filled, mark_top=9.0):
    """The shape filled with a dark exclamation mark, or its outline with the mark in its colour."""
    outer, inner = shape()
    if filled:
        return add(*outer, colour=colour) + exclamation(MARK, mark_top)
    return add(*outer, colour=colour) + cut(*inner) + exclamation(colour, mark_top)


def emergency(colour, filled):
    ring = add(circle(15, 15, 14.5), colour=colour) + cut(circle(15, 15, 12.5))
    inner = [[(15, 5), (25, 23.5), (5, 23.5)]]
    hole = [[(15, 9.5), (21.5, 21.5), (8.5, 21.5)]]
    if filled:
        body = add(*inner, colour=colour) + add(bar((15, 11), (15, 17), 2.4), circle(15, 19.6, 1.4), colour=MARK)
    else:
        body = add(*inner, colour=colour) + cut(*hole) + add(bar((15, 11), (15, 17), 2.4), circle(15, 19.6, 1.4),
                                                             colour=colour)
    return ring + body


def badge(word, colour):
    """The state's badge in the lower right corner, on a dark disc so that it reads on any shape."""
    if word not in ("transf", "rectif", "sil"):
        return []
    layers = add(circle(23.5, 23.5, 6.5), colour=MARK)
    if word == "transf":
        layers += add(*polyline([(19.5, 21), (25, 21), (25, 27)], 1.6), colour=colour)
        layers += add([(22.5, 25.5), (27.5, 25.5), (25, 28.5)], colour=colour)
    elif word == "rectif":
        layers += add(*polyline([(20, 23.5), (22.5, 26), (27, 20.5)], 1.8), colour=colour)
    else:
        layers += add(rect(19.5, 22, 21.5, 25), [(21.5, 22), (24, 19.5), (24, 27.5), (21.5, 25)], colour=colour)
        layers += add(bar((19, 28), (28, 19), 1.4), colour=colour)
    return layers


def pictures(factor):
    """File name: layers, for one palette."""
    caution, warning, alarm = dim(CAUTION, factor), dim(WARNING, factor), dim(ALARM, factor)
    normal, white = dim(NORMAL, factor), dim(BADGE, factor)
    result = {
        "caution_normal.png": shape_layers(square, normal, False),
        "caution.png": shape_layers(square, caution, True),
        "warning_normal.png": shape_layers(disc, normal, False),
        "alarm_normal.png": shape_layers(triangle, normal, False, 11),
        "emergency_on.png": emergency(alarm, True),
        "emergency_off.png": emergency(alarm, False),
    }
    for family, shape, colour, top in (("warning", disc, warning, 9.0), ("alarm", triangle, alarm, 11.0)):
        for word in STATES:
            for phase, filled in (("on", True), ("off", False)):
                result["%s_%s_%s.png" % (family, word, phase)] = shape_layers(shape, colour, filled, top) + badge(word,
                                                                                                              white)
    return result


def main():
    for palette, factor in PALETTES.items():
        folder = os.path.join(ROOT, palette)
        os.makedirs(folder, exist_ok=True)
        for name, layers in pictures(factor).items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(rasterise((PIXELS, PIXELS), layers, BADGE, scale=PIXELS / GRID))


if __name__ == "__main__":
    main()
