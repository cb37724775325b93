"""The disc sprites and their mask. All three share one outline: the pixels
whose centre lies within the circle of diameter 40 centred in the 40 x 40 box.
The sprites are pure black exactly outside it and never pure black inside."""

import math

from .canvas import clamp, mix, smoothstep

SIZE = 40
RADIUS = SIZE / 2

# (body, highlight, rim) colours of the two sides.
WHITE = ((214, 215, 214), (255, 255, 255), (120, 122, 120))
BLACK = ((74, 73, 74), (168, 168, 170), (28, 28, 30))


def inside(x, y):
    return math.hypot(x + 0.5 - RADIUS, y + 0.5 - RADIUS) <= RADIUS


def mask_rows():
    return [[(0, 0, 0) if inside(x, y) else (255, 255, 255) for x in range(SIZE)]
            for y in range(SIZE)]


def _edge_coverage(x, y, n=4):
    """Share of the pixel that lies within the true circle."""
    hits = 0
    for i in range(n):
        for j in range(n):
            sx, sy = x + (i + 0.5) / n, y + (j + 0.5) / n
            hits += math.hypot(sx - RADIUS, sy - RADIUS) <= RADIUS
    return hits / (n * n)


def _disc_colour(x, y, colours):
    body, light, rim = colours
    nx, ny = (x + 0.5 - RADIUS) / RADIUS, (y + 0.5 - RADIUS) / RADIUS
    r = math.hypot(nx, ny)
    colour = body
    # Darker rim, strongest towards the lower right.
    towards = clamp(0.5 + 0.5 * (nx + ny) / (max(r, 1e-6) * math.sqrt(2)))
    rim_weight = smoothstep(0.74, 1.0, r) * (0.25 + 0.75 * towards)
    colour = mix(colour, rim, rim_weight)
    # Soft highlight towards the upper left, with a brighter core.
    d = math.hypot(nx + 0.38, ny + 0.40)
    glow = smoothstep(0.62, 0.0, d) ** 1.6
    colour = mix(colour, light, 0.85 * glow)
    core = smoothstep(0.16, 0.0, d)
    colour = mix(colour, light, core)
    # The outermost pixels fade into the rim colour, not into black.
    colour = mix(rim, colour, _edge_coverage(x, y))
    return tuple(max(1, min(255, int(round(c)))) for c in colour)


def sprite_rows(colours):
    return [[_disc_colour(x, y, colours) if inside(x, y) else (0, 0, 0) for x in range(SIZE)]
            for y in range(SIZE)]
