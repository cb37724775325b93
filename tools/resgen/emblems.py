"""Pictures made of discs: the About window's disc picture, the program icon
in three sizes and the maker's banner."""

import math

from .canvas import Canvas, box, circle, clamp, mix, smoothstep, subtract
from .discs import BLACK, WHITE
from . import font

LIGHT_OUTLINE = (70, 72, 70)
DARK_OUTLINE = (16, 16, 18)


def disc(c, cx, cy, r, colours, outline):
    """A shaded disc lit from the upper left, with a thin outline."""
    body, light, rim = colours

    def colour(x, y):
        nx, ny = (x - cx) / r, (y - cy) / r
        d = math.hypot(nx, ny)
        towards = clamp(0.5 + 0.5 * (nx + ny) / (max(d, 1e-6) * math.sqrt(2)))
        col = mix(body, rim, smoothstep(0.6, 1.0, d) * towards)
        glow = smoothstep(0.7, 0.0, math.hypot(nx + 0.38, ny + 0.4)) ** 1.5
        return mix(col, light, 0.9 * glow)
    bounds = (cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2)
    edge = max(0.8, r / 9)
    c.fill(circle(cx, cy, r), outline, bounds)
    c.fill(circle(cx, cy, r - edge), colour, bounds)


def four_discs(c, x0, y0, size):
    """The starting pattern filling the square (x0, y0, size): light discs
    top-left and bottom-right, dark discs top-right and bottom-left."""
    half = size / 2
    r = half * 0.44
    for (i, j), colours in {(0, 0): WHITE, (1, 1): WHITE, (1, 0): BLACK, (0, 1): BLACK}.items():
        outline = LIGHT_OUTLINE if colours is WHITE else DARK_OUTLINE
        disc(c, x0 + half * (i + 0.5), y0 + half * (j + 0.5), r, colours, outline)


def about_discs():
    c = Canvas(32, 32)
    four_discs(c, 0, 0, 32)
    return c


def app_icon(size):
    c = Canvas(size, size)
    corner = max(1.5, size / 10)
    c.fill(box(0, 0, size, size, corner), (14, 70, 30))
    felt = lambda x, y: mix((70, 170, 80), (24, 116, 44), clamp((x + y) / (2 * size)))
    c.fill(box(1, 1, size - 1, size - 1, corner - 0.5), felt)
    line = max(1.0, size / 24)
    mid = size / 2
    grid = (16, 84, 34)
    c.fill(box(mid - line / 2, 1, mid + line / 2, size - 1), grid)
    c.fill(box(1, mid - line / 2, size - 1, mid + line / 2), grid)
    inset = size * 0.06
    four_discs(c, inset, inset, size - 2 * inset)
    return c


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
