"""What a screenshot of the game window shows: where its parts are and how to
read the board (discs, legal-move rings, last-move cross) off the pixels."""

import statistics

from reversi import BLACK, EMPTY, SQUARES, WHITE

CLIENT_SIZE = (633, 521)

# Client-area rectangles (x, y, width, height).
STATUS_LINE = (8, 8, 615, 17)
BTN_SOUND = (8, 440, 25, 25)
BTN_NO_SOUND = (8, 472, 25, 25)
WHITE_COUNT = (528 + 16, 32 + 24, 65, 33)
BLACK_COUNT = (528 + 16, 144 + 24, 65, 33)
# A point of bare window background (button face), left of the buttons.
FACE_POINT = (3, 300)

BOARD_LEFT, BOARD_TOP, SQUARE = 73, 63, 52
RING_RADIUS = 20

GREEN = (0, 128, 0)
RED = (255, 0, 0)
# The body colours of the two disc sprites.
WHITE_BODY = (214, 215, 214)
BLACK_BODY = (74, 73, 74)


def close(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def centre(square):
    col, row = square
    return BOARD_LEFT + SQUARE * col - 26, BOARD_TOP + SQUARE * row - 26


def disc_colour(img, square):
    """Median colour of a 7 x 7 patch right of and below the square's centre:
    inside the disc's plain body, clear of the cross, the rings and the grid."""
    col, row = square
    left = BOARD_LEFT + SQUARE * col - 45
    top = BOARD_TOP + SQUARE * row - 45
    pixels = [img.pixel(left + dx, top + dy) for dx in range(23, 30) for dy in range(23, 30)]
    return tuple(int(statistics.median(p[i] for p in pixels)) for i in range(3))


def region(img, rect):
    return img.region(*rect)


def ink(img, rect, background):
    """How far the pixels of rect stray from the background colour, summed."""
    x, y, w, h = rect
    return sum(max(abs(a - b) for a, b in zip(img.pixel(i, j), background))
               for i in range(x, x + w) for j in range(y, y + h))


class BoardReader:
    """Reads cells, rings and the cross, given the colours of this run."""

    def __init__(self, white, black, board, ring):
        self.references = {WHITE: white, BLACK: black, EMPTY: board}
        self.ring = ring

    def cell(self, img, square):
        colour = disc_colour(img, square)
        for piece, reference in self.references.items():
            if close(colour, reference, 12):
                return piece
        return "?"

    def cells(self, img):
        return {sq: self.cell(img, sq) for sq in SQUARES}

    def ringed(self, img, square):
        """True when all four compass points of the ring show the ring colour
        (within a pixel of the radius, whatever the circle rasteriser does)."""
        cx, cy = centre(square)
        for ux, uy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if not any(close(img.pixel(cx + ux * r, cy + uy * r), self.ring, 8)
                       for r in (RING_RADIUS - 1, RING_RADIUS, RING_RADIUS + 1)):
                return False
        return True

    def rings(self, img):
        return {sq for sq in SQUARES if self.ringed(img, sq)}

    def crosses(self, img):
        """Squares whose centre shows the red last-move cross."""
        found = set()
        for sq in SQUARES:
            cx, cy = centre(sq)
            arms = [(cx + 4, cy), (cx - 4, cy), (cx, cy + 4), (cx, cy - 4)]
            if all(close(img.pixel(x, y), RED, 40) for x, y in arms):
                found.add(sq)
        return found

    def view(self, img):
        """(cells, rings, crosses) in one go."""
        return self.cells(img), self.rings(img), self.crosses(img)
