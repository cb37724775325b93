"""A small RGBA raster with antialiased shapes given as signed distance
functions (negative inside, in pixels). Pixel (x, y) is sampled at its centre
(x + 0.5, y + 0.5)."""

import math


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smoothstep(e0, e1, v):
    t = clamp((v - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


# ---- Signed distance functions ---------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return d


def _segment_distance(x, y, ax, ay, bx, by):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    len2 = dx * dx + dy * dy
    t = clamp((px * dx + py * dy) / len2) if len2 else 0.0
    return math.hypot(px - dx * t, py - dy * t)


def stroke(points, width):
    """A polyline of the given width with round ends and joins."""
    segs = list(zip(points, points[1:])) or [(points[0], points[0])]
    half = width / 2

    def d(x, y):
        return min(_segment_distance(x, y, a[0], a[1], b[0], b[1]) for a, b in segs) - half
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            best = min(best, _segment_distance(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def intersect(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def offset(shape, amount):
    return lambda x, y: shape(x, y) - amount


# ---- The raster ---------------------------------------------------------------

class Canvas:
    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        r, g, b, a = _rgba(background)
        self.px = [[r * a, g * a, b * a, a] for _ in range(width * height)]

    def blend(self, x, y, colour, coverage=1.0):
        """Paints colour (0..255 RGB or RGBA) over pixel (x, y)."""
        if not (0 <= x < self.width and 0 <= y < self.height) or coverage <= 0:
            return
        r, g, b, a = _rgba(colour)
        a *= coverage
        p = self.px[y * self.width + x]
        k = 1 - a
        p[0] = r * a + p[0] * k
        p[1] = g * a + p[1] * k
        p[2] = b * a + p[2] * k
        p[3] = a + p[3] * k

    def fill(self, shape, colour, bounds=None):
        """Fills shape; colour is a tuple or a function of (x, y) giving one."""
        x0, y0, x1, y1 = bounds or (0, 0, self.width, self.height)
        for y in range(max(0, int(y0)), min(self.height, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.width, int(math.ceil(x1)))):
                sx, sy = x + 0.5, y + 0.5
                cov = clamp(0.5 - shape(sx, sy))
                if cov > 0:
                    self.blend(x, y, colour(sx, sy) if callable(colour) else colour, cov)

    def shade(self, fn):
        """Sets every pixel to fn(x, y) (sampled at the centre), 0..255 RGB(A)."""
        for y in range(self.height):
            for x in range(self.width):
                r, g, b, a = _rgba(fn(x + 0.5, y + 0.5))
                self.px[y * self.width + x] = [r * a, g * a, b * a, a]

    def get(self, x, y):
        r, g, b, a = self.px[y * self.width + x]
        if a <= 0:
            return (0, 0, 0, 0)
        return tuple(int(round(clamp(c / a) * 255)) for c in (r, g, b)) + (int(round(a * 255)),)

    def rows(self):
        return [[self.get(x, y) for x in range(self.width)] for y in range(self.height)]


def _rgba(colour):
    if len(colour) == 3:
        colour = tuple(colour) + (255,)
    return tuple(clamp(c / 255.0) for c in colour)
