"""A small stroke font of capital letters, drawn as round-ended polylines.
Glyphs live on a grid 4 units wide (less for I) and 6 high, y downwards."""

import math

from .canvas import stroke, union


def _arc(cx, cy, rx, ry, start, end, steps=14):
    return [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
            for a in (start + (end - start) * i / steps for i in range(steps + 1))]


GLYPHS = {
    "E": (4, [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3.2, 3)]]),
    "I": (0, [[(0, 0), (0, 6)]]),
    "L": (4, [[(0, 0), (0, 6), (4, 6)]]),
    "N": (4, [[(0, 6), (0, 0), (4, 6), (4, 0)]]),
    "O": (4, [_arc(2, 3, 2, 3, 0, 360, 32)]),
    "R": (4, [[(0, 6), (0, 0), (2.4, 0)] + _arc(2.4, 1.6, 1.6, 1.6, -90, 90) + [(0, 3.2)],
              [(2.2, 3.2), (4, 6)]]),
    "S": (4, [_arc(2, 1.5, 2, 1.5, 330, 90) + _arc(2, 4.5, 2, 1.5, -90, 150)]),
    "V": (4, [[(0, 0), (2, 6), (4, 0)]]),
}
SPACE = 2.5
GAP = 1.6


def text_width(text, scale):
    units = 0.0
    for i, ch in enumerate(text):
        units += SPACE if ch == " " else GLYPHS[ch][0]
        if i + 1 < len(text):
            units += GAP
    return units * scale


def text_shape(text, x, y, scale, weight):
    """The signed distance of text whose top-left is (x, y); weight is the
    stroke width in pixels. The strokes' round ends reach weight / 2 beyond."""
    parts = []
    for ch in text:
        if ch == " ":
            x += (SPACE + GAP) * scale
            continue
        width, lines = GLYPHS[ch]
        for line in lines:
            parts.append(stroke([(x + px * scale, y + py * scale) for px, py in line], weight))
        x += (width + GAP) * scale
    return union(*parts)
