"""Drawing helpers of the scripts that draw the PNG pictures under resources/.

A picture is a list of layers, each (polygon, mode, colour): mode "add" fills the polygon (in the
picture's colour, or in the layer's own colour when it has one) and "cut" clears it again; the layers
are applied in order. Polygons are lists of (x, y) points in pixels of the picture's grid, y pointing
down. The rasteriser samples every pixel SUPERSAMPLE x SUPERSAMPLE times (even-odd rule per polygon)
and writes an RGBA PNG with the covered share of the pixel as alpha. Python 3 standard library only.
"""
import math
import struct
import zlib

SUPERSAMPLE = 4


# Polygons.

def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def bar(p, q, width):
    """A bar of the given width from point p to point q."""
    (x0, y0), (x1, y1) = p, q
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def circle(cx, cy, r, n=48):
    """A regular polygon of n corners standing for a circle."""
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def arc(cx, cy, r, start, end, width, n=32):
    """A curved bar along a circle from angle start to end (degrees, clockwise from east, y down)."""
    outer, inner = [], []
    for i in range(n + 1):
        a = math.radians(start + (end - start) * i / n)
        outer.append((cx + (r + width / 2) * math.cos(a), cy + (r + width / 2) * math.sin(a)))
        inner.append((cx + (r - width / 2) * math.cos(a), cy + (r - width / 2) * math.sin(a)))
    return outer + inner[::-1]


def arc_bars(cx, cy, r, start, end, width, steps=16):
    """Straight bars along a circular arc (angles as for arc), one polygon per step."""
    points = [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
               cy + r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]
    return polyline(points, width)


def polyline(points, width, round_joints=False):
    """Bars through the points; with round_joints a small disc covers each inner point."""
    shapes = [bar(p, q, width) for p, q in zip(points, points[1:])]
    if round_joints:
        shapes += [circle(x, y, width / 2, 16) for x, y in points[1:-1]]
    return shapes


# Layers.

def add(*polygons, colour=None):
    """Layers that fill the polygons; colour None means the picture's colour."""
    return [(p, "add", colour) for p in polygons]


def cut(*polygons):
    """Layers that clear the polygons again."""
    return [(p, "cut", None) for p in polygons]


def ring(cx, cy, r, width):
    return add(circle(cx, cy, r + width / 2)) + cut(circle(cx, cy, r - width / 2))


def frame(x0, y0, x1, y1, width):
    return add(rect(x0, y0, x1, y1)) + cut(rect(x0 + width, y0 + width, x1 - width, y1 - width))


# Rasterising.

def spans(polygon, y):
    """The x coordinates where a row at height y crosses the polygon's edges, sorted."""
    xs = []
    j = len(polygon) - 1
    for i in range(len(polygon)):
        (xi, yi), (xj, yj) = polygon[i], polygon[j]
        if (yi > y) != (yj > y):
            xs.append(xi + (y - yi) * (xj - xi) / (yj - yi))
        j = i
    xs.sort()
    return xs


def rasterise(size, layers, colour, scale=1, clear=(0, 0, 0)):
    """The layers as a PNG of size = (width, height) pixels.

    Coordinates are multiplied by scale first. A pixel takes the mean colour of its covered samples;
    a pixel with no covered sample gets the colour clear with alpha 0.
    """
    width, height = size
    if scale != 1:
        layers = [([(x * scale, y * scale) for x, y in polygon], mode, own) for polygon, mode, own in layers]
    columns = width * SUPERSAMPLE
    step = 1.0 / SUPERSAMPLE
    # Colour of each sample, None where nothing covers it.
    samples = [[None] * columns for _ in range(height * SUPERSAMPLE)]
    for sy, row in enumerate(samples):
        y = (sy + 0.5) * step
        for polygon, mode, own in layers:
            xs = spans(polygon, y)
            value = None if mode == "cut" else (own or colour)
            for k in range(0, len(xs) - 1, 2):
                # The samples whose centre lies inside the span.
                first = max(0, math.ceil(xs[k] * SUPERSAMPLE - 0.5))
                last = min(columns, math.ceil(xs[k + 1] * SUPERSAMPLE - 0.5))
                for sx in range(first, last):
                    row[sx] = value
    empty = bytes(clear) + bytes([0])
    area = SUPERSAMPLE * SUPERSAMPLE
    rows = []
    for py in range(height):
        block = samples[py * SUPERSAMPLE:(py + 1) * SUPERSAMPLE]
        row = bytearray([0])
        for px in range(width):
            r = g = b = hits = 0
            for sample_row in block:
                for c in sample_row[px * SUPERSAMPLE:(px + 1) * SUPERSAMPLE]:
                    if c:
                        r, g, b, hits = r + c[0], g + c[1], b + c[2], hits + 1
            if hits:
                row += bytes([round(r / hits), round(g / hits), round(b / hits), round(255 * hits / area)])
            else:
                row += empty
        rows.append(bytes(row))
    return png(width, height, b"".join(rows))


def render(size, polygons, colour, holes=()):
    """The polygons minus the holes in one colour, as a PNG of size = (width, height) pixels.

    Uncovered pixels carry the colour with alpha 0.
    """
    return rasterise(size, add(*polygons) + cut(*holes), colour, clear=colour)


def png(width, height, raw):
    """An RGBA PNG of 8 bits per channel from raw rows, each led by its filter byte."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def svg(size, polygons, colour=(0xFF, 0xFF, 0xFF)):
    """The polygons as an SVG picture of size = (width, height), filled in one colour (non-zero rule).

    The views tint such icons, so the colour only has to be opaque.
    """
    width, height = size
    paths = "".join(
        "M" + "L".join("%g %g" % (round(x, 2), round(y, 2)) for x, y in polygon) + "Z" for polygon in polygons)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '  <path d="%s" fill="#%02X%02X%02X"/>\n</svg>\n' % ((width, height, width, height, paths) + tuple(colour)))
