"""Pictures made of discs: the About window's disc picture, the program icon
and the maker's banner."""

import math

from .canvas import Canvas, box, circle, clamp, mix, smoothstep, subtract
from .discs import BLACK, WHITE
from . import font, svg

LIGHT_OUTLINE = (70, 72, 70)
DARK_OUTLINE = (16, 16, 18)


# The highlight: a soft spot centred up and to the left of a disc's centre.
GLOW_CENTRE = (-0.38, -0.4)
GLOW_REACH = 0.7


def rim_share(nx, ny):
    """How much of the rim colour a point of a disc takes, the point given in
    radii from the centre: the edge darkens towards the lower right."""
    d = math.hypot(nx, ny)
    towards = clamp(0.5 + 0.5 * (nx + ny) / (max(d, 1e-6) * math.sqrt(2)))
    return smoothstep(0.6, 1.0, d) * towards


def glow_share(distance):
    """How much of the highlight colour a point takes at that distance (in
    radii) from the highlight's centre."""
    return 0.9 * smoothstep(GLOW_REACH, 0.0, distance) ** 1.5


def disc_edge(r):
    """The width of a disc's outline."""
    return max(0.8, r / 9)


def disc(c, cx, cy, r, colours, outline):
    """A shaded disc lit from the upper left, with a thin outline."""
    body, light, rim = colours

    def colour(x, y):
        nx, ny = (x - cx) / r, (y - cy) / r
        col = mix(body, rim, rim_share(nx, ny))
        glow = math.hypot(nx - GLOW_CENTRE[0], ny - GLOW_CENTRE[1])
        return mix(col, light, glow_share(glow))
    bounds = (cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2)
    c.fill(circle(cx, cy, r), outline, bounds)
    c.fill(circle(cx, cy, r - disc_edge(r)), colour, bounds)


def four_disc_layout(x0, y0, size):
    """The starting pattern filling the square (x0, y0, size): light discs
    top-left and bottom-right, dark discs top-right and bottom-left, as
    (cx, cy, r, colours, outline)."""
    half = size / 2
    r = half * 0.44
    for (i, j), colours in {(0, 0): WHITE, (1, 1): WHITE, (1, 0): BLACK, (0, 1): BLACK}.items():
        outline = LIGHT_OUTLINE if colours is WHITE else DARK_OUTLINE
        yield x0 + half * (i + 0.5), y0 + half * (j + 0.5), r, colours, outline


def four_discs(c, x0, y0, size):
    for cx, cy, r, colours, outline in four_disc_layout(x0, y0, size):
        disc(c, cx, cy, r, colours, outline)


def about_discs():
    c = Canvas(32, 32)
    four_discs(c, 0, 0, 32)
    return c


ICON_FRAME = (14, 70, 30)
ICON_GRID = (16, 84, 34)
# The felt runs from the first colour at the top left to the second at the
# bottom right.
ICON_FELT = ((70, 170, 80), (24, 116, 44))


def icon_layout(size):
    """The program icon's measures at size pixels: the frame's corner radius
    and width, the grid line's width and the inset of the discs. From 64
    pixels up the grid lines are an even number of pixels wide, so that their
    edges fall on pixel edges, as the frame's do."""
    line = max(1.0, size / 24) if size <= 48 else 2 * round(size / 48)
    return {"corner": max(1.5, size / 10), "border": max(1, round(size / 48)),
            "line": line, "inset": size * 0.06}


def app_icon(size):
    """The program icon: the starting four on a green board, drawn at size
    pixels."""
    m = icon_layout(size)
    corner, b, line, mid = m["corner"], m["border"], m["line"], size / 2
    c = Canvas(size, size)
    c.fill(box(0, 0, size, size, corner), ICON_FRAME)
    felt = lambda x, y: mix(ICON_FELT[0], ICON_FELT[1], clamp((x + y) / (2 * size)))
    c.fill(box(b, b, size - b, size - b, corner - b / 2), felt)
    c.fill(box(mid - line / 2, b, mid + line / 2, size - b), ICON_GRID)
    c.fill(box(b, mid - line / 2, size - b, mid + line / 2), ICON_GRID)
    four_discs(c, m["inset"], m["inset"], size - 2 * m["inset"])
    return c


# The rim in the SVG: one radial gradient centred this far (in radii) up and
# to the left of the disc's centre, its opacity fitted to rim_share.
SVG_RIM_OFFSET = 0.1
SVG_RIM_STOPS = 24


def svg_rim_stops(inner):
    """(offset, opacity) of the rim gradient of a disc whose shaded part has
    radius inner (in radii): the mean rim share of the points at each
    distance from the gradient's centre."""
    shift = SVG_RIM_OFFSET / math.sqrt(2)
    sums, counts = [0.0] * SVG_RIM_STOPS, [0] * SVG_RIM_STOPS
    n = 100
    for i in range(n):
        for j in range(n):
            nx, ny = -1 + (i + 0.5) * 2 / n, -1 + (j + 0.5) * 2 / n
            if math.hypot(nx, ny) > inner:
                continue
            k = min(SVG_RIM_STOPS - 1, int(math.hypot(nx + shift, ny + shift) * SVG_RIM_STOPS))
            sums[k] += rim_share(nx, ny)
            counts[k] += 1
    stops = [((k + 0.5) / SVG_RIM_STOPS, round(sums[k] / counts[k], 3))
             for k in range(SVG_RIM_STOPS) if counts[k]]
    # A stop between two of the same opacity adds nothing.
    return [stop for i, stop in enumerate(stops)
            if not 0 < i < len(stops) - 1 or not stops[i - 1][1] == stop[1] == stops[i + 1][1]]


def svg_gradient(kind, name, geometry, stops):
    """stops: (offset, colour, opacity)."""
    return svg.element(kind, [("id", name), ("gradientUnits", "userSpaceOnUse")] + geometry,
                       [svg.element("stop", [("offset", o), ("stop-color", svg.colour(c)),
                                             ("stop-opacity", a)], indent=3)
                        for o, c, a in stops], indent=2)


def app_icon_svg(size=256):
    """The program icon as a scalable drawing: the same shapes as app_icon
    at size pixels, the shading as gradients."""
    m = icon_layout(size)
    corner, b, line, mid = m["corner"], m["border"], m["line"], size / 2
    defs = [svg_gradient("linearGradient", "felt",
                         [("x1", 0), ("y1", 0), ("x2", size), ("y2", size)],
                         [(0, ICON_FELT[0], 1), (1, ICON_FELT[1], 1)])]
    body = [svg.element("rect", [("width", size), ("height", size), ("rx", corner),
                                 ("fill", svg.colour(ICON_FRAME))]),
            svg.element("rect", [("x", b), ("y", b), ("width", size - 2 * b),
                                 ("height", size - 2 * b), ("rx", corner - b / 2),
                                 ("fill", "url(#felt)")]),
            svg.element("rect", [("x", mid - line / 2), ("y", b), ("width", line),
                                 ("height", size - 2 * b), ("fill", svg.colour(ICON_GRID))]),
            svg.element("rect", [("x", b), ("y", mid - line / 2), ("width", size - 2 * b),
                                 ("height", line), ("fill", svg.colour(ICON_GRID))])]
    shift = SVG_RIM_OFFSET / math.sqrt(2)
    layout = four_disc_layout(m["inset"], m["inset"], size - 2 * m["inset"])
    for n, (cx, cy, r, (colour, light, rim), outline) in enumerate(layout):
        inner = r - disc_edge(r)
        rim_stops = [(o, rim, a) for o, a in svg_rim_stops(inner / r)]
        glow_stops = [(k / 10, light, glow_share(k / 10 * GLOW_REACH)) for k in range(11)]
        defs.append(svg_gradient("radialGradient", "rim%d" % n,
                                 [("cx", cx - shift * r), ("cy", cy - shift * r), ("r", r)],
                                 rim_stops))
        defs.append(svg_gradient("radialGradient", "glow%d" % n,
                                 [("cx", cx + GLOW_CENTRE[0] * r), ("cy", cy + GLOW_CENTRE[1] * r),
                                  ("r", GLOW_REACH * r)], glow_stops))
        centre = [("cx", cx), ("cy", cy)]
        body.append(svg.element("circle", centre + [("r", r), ("fill", svg.colour(outline))]))
        for fill in (svg.colour(colour), "url(#rim%d)" % n, "url(#glow%d)" % n):
            body.append(svg.element("circle", centre + [("r", inner), ("fill", fill)]))
    return svg.document(size, size, [svg.element("defs", [], defs)] + body)


def banner():
    w, h = 309, 91
    c = Canvas(w, h)
    c.shade(lambda x, y: mix((20, 92, 58), (6, 38, 30), clamp(y / h * 0.8 + x / w * 0.4)))
    # A corner of a board in perspective-free squares, fading to the right.
    sq = 22
    for j in range(5):
        for i in range(9):
            x, y = 2 + i * sq, -8 + j * sq
            fade = clamp(1.0 - i / 7.0) * 0.16
            if fade > 0 and (i + j) % 2 == 0:
                c.fill(box(x, y, x + sq, y + sq), (180, 255, 200, int(255 * fade)))
    # The starting four on a small board.
    board = (10, 10, 81, 81)
    c.fill(box(*board, 4), (8, 44, 20))
    c.fill(box(board[0] + 2, board[1] + 2, board[2] - 2, board[3] - 2, 3),
           lambda x, y: mix((70, 170, 80), (26, 118, 46), clamp((x + y - 20) / 140)))
    mid = (board[0] + board[2]) / 2
    c.fill(box(mid - 0.75, board[1] + 2, mid + 0.75, board[3] - 2), (16, 84, 34))
    c.fill(box(board[0] + 2, mid - 0.75, board[2] - 2, mid + 0.75), (16, 84, 34))
    four_discs(c, board[0] + 4, board[1] + 4, board[2] - board[0] - 8)
    # The lettering, with a soft shadow.
    gold = lambda x, y: mix((255, 238, 150), (214, 146, 28), clamp((y % 40 - 10) / 28))
    silver = lambda x, y: mix((255, 255, 255), (176, 196, 188), clamp((y - 52) / 26))
    area = (94, 302)
    for text, top, scale, weight, paint in (("VORNELLE", 14, 4.3, 4.2, gold),
                                            ("REVERSI", 52, 4.3, 4.2, silver)):
        width = font.text_width(text, scale)
        left = area[0] + (area[1] - area[0] - width) / 2
        shadow = font.text_shape(text, left + 2, top + 2, scale, weight + 1.5)
        c.fill(shadow, (0, 0, 0, 120))
        c.fill(font.text_shape(text, left, top, scale, weight), paint)
    # A thin gold frame.
    frame = subtract(box(2, 2, w - 2, h - 2, 3), box(3.2, 3.2, w - 3.2, h - 3.2, 2))
    c.fill(frame, (214, 170, 70))
    return c
