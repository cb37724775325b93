"""The main window's button pictures: small icons on a transparent
background, each with a dark outline so it reads on any button face."""

import math

from .canvas import (Canvas, box, circle, clamp, intersect, mix, offset, polygon,
                     stroke, subtract, union)

INK = (36, 36, 44)


def outlined(c, shape, colour, ink=INK, width=1.0):
    """shape filled with colour inside an ink border of the given width."""
    c.fill(shape, ink)
    c.fill(offset(shape, -width), colour)


def lit(base, light, y0, y1):
    """A vertical gradient from light at y0 to base at y1."""
    return lambda x, y: mix(light, base, clamp((y - y0) / (y1 - y0)))


def new_game():
    c = Canvas(16, 16)
    outlined(c, circle(10.2, 10.2, 5.3), lit((60, 60, 62), (150, 150, 156), 5, 15))
    outlined(c, circle(6.0, 6.0, 5.3), lit((204, 205, 204), (255, 255, 255), 1, 11))
    spark = polygon([(13, 0.2), (13.9, 2.6), (16, 3.5), (13.9, 4.4), (13, 6.8),
                     (12.1, 4.4), (10, 3.5), (12.1, 2.6)])
    c.fill(spark, (250, 190, 20))
    c.fill(circle(13, 3.5, 0.9), (255, 250, 200))
    return c


def stop():
    c = Canvas(16, 16)
    r = 7.6
    octagon = polygon([(8 + r * math.cos(math.pi / 8 + i * math.pi / 4),
                        8 + r * math.sin(math.pi / 8 + i * math.pi / 4)) for i in range(8)])
    outlined(c, octagon, lit((196, 20, 24), (250, 96, 80), 1, 15), ink=(96, 8, 12))
    c.fill(box(3.5, 6.5, 12.5, 9.5), (255, 255, 255))
    return c


def load():
    c = Canvas(16, 16)
    back = polygon([(0.5, 2.5), (6, 2.5), (7.5, 4.5), (13.5, 4.5), (13.5, 14), (0.5, 14)])
    outlined(c, back, (214, 164, 40), ink=(110, 78, 10))
    front = polygon([(3.5, 7.5), (15.8, 7.5), (13.5, 14), (0.5, 14)])
    outlined(c, front, lit((240, 196, 70), (255, 236, 150), 7.5, 14), ink=(110, 78, 10))
    return c


def save():
    c = Canvas(16, 16)
    body = polygon([(0.5, 0.5), (13, 0.5), (15.5, 3), (15.5, 15.5), (0.5, 15.5)])
    outlined(c, body, lit((34, 64, 150), (80, 120, 210), 0, 16), ink=(14, 22, 70))
    c.fill(box(4, 1, 12, 6.5), (200, 204, 212))
    c.fill(box(9, 2, 11, 5.5), (40, 44, 60))
    outlined(c, box(3, 9, 13, 15.5), (250, 250, 246), ink=(14, 22, 70))
    for y in (11.5, 13.5):
        c.fill(stroke([(5, y), (11, y)], 1.0), (150, 160, 190))
    return c


def hint():
    c = Canvas(16, 16)
    bulb = union(circle(8, 6.2, 5.3), polygon([(4.6, 9.5), (11.4, 9.5), (10.2, 12.2), (5.8, 12.2)]))
    outlined(c, bulb, lambda x, y: mix((255, 250, 200), (246, 196, 24),
                                      clamp(math.hypot(x - 6.5, y - 4.5) / 7)), ink=(120, 90, 10))
    c.fill(box(5.5, 12, 10.5, 15.5, 1.0), (120, 124, 136))
    c.fill(stroke([(6, 13.5), (10, 13.5)], 0.9), (200, 204, 214))
    c.fill(stroke([(7, 7.5), (8, 9.5), (9, 7.5)], 0.9), (200, 130, 20))
    return c


def help_book():
    c = Canvas(16, 16)
    pages = box(4, 1.5, 15, 15.5, 0.5)
    outlined(c, pages, (250, 246, 232), ink=(90, 70, 40))
    cover = box(1, 0.5, 13, 14.5, 1.0)
    outlined(c, cover, lit((28, 90, 170), (90, 150, 230), 0, 15), ink=(12, 36, 80))
    c.fill(box(2, 1.5, 3.5, 13.5), (20, 60, 120))
    mark = stroke([(5.2, 5.0), (5.9, 3.4), (7.8, 2.9), (9.6, 3.6), (10, 5.2), (8.8, 6.6),
                   (7.8, 7.4), (7.8, 8.8)], 1.7)
    c.fill(mark, (255, 226, 90))
    c.fill(circle(7.8, 11.4, 1.05), (255, 226, 90))
    return c


def skin():
    c = Canvas(15, 14)
    outlined(c, box(0, 0, 15, 14), (168, 112, 54), ink=(86, 52, 20))
    c.fill(box(2, 2, 13, 12), lit((150, 200, 246), (90, 150, 230), 2, 9))
    c.fill(intersect(circle(5, 13, 7), box(2, 2, 13, 12)), (60, 160, 60))
    c.fill(intersect(circle(12, 15, 6), box(2, 2, 13, 12)), (34, 120, 40))
    c.fill(circle(10.5, 4.5, 1.6), (255, 220, 60))
    return c


def _speaker(c):
    shape = polygon([(0.8, 5.5), (3.8, 5.5), (8, 1.5), (8, 14.5), (3.8, 10.5), (0.8, 10.5)])
    outlined(c, shape, lit((120, 124, 140), (210, 214, 226), 2, 14))
    c.fill(box(1.8, 6.5, 3.8, 9.5), (70, 72, 86))


def sound():
    c = Canvas(16, 16)
    _speaker(c)
    for r in (3.0, 5.8):
        ring = subtract(circle(8.5, 8, r + 0.6), circle(8.5, 8, r - 0.6))
        c.fill(intersect(ring, box(9.6, 0, 16, 16)), (40, 110, 230))
    return c


def no_sound():
    c = Canvas(16, 16)
    _speaker(c)
    red = (212, 20, 20)
    c.fill(stroke([(10, 5), (15, 11)], 2.0), red)
    c.fill(stroke([(15, 5), (10, 11)], 2.0), red)
    return c


def _arrow(flip):
    c = Canvas(16, 16)
    pts = [(0.8, 8), (7.5, 1.5), (7.5, 5.2), (15.2, 5.2), (15.2, 10.8), (7.5, 10.8), (7.5, 14.5)]
    if flip:
        pts = [(16 - x, y) for x, y in pts]
    outlined(c, polygon(pts), lit((24, 130, 52), (110, 210, 120), 2, 14), ink=(10, 60, 20))
    return c


def undo():
    return _arrow(False)


def redo():
    return _arrow(True)


# File name (under buttons/) -> painter.
BUTTONS = {
    "new.png": new_game, "stop.png": stop, "load.png": load, "save.png": save,
    "hint.png": hint, "help.png": help_book, "skin.png": skin, "sound.png": sound,
    "nosound.png": no_sound, "undo.png": undo, "redo.png": redo,
}
