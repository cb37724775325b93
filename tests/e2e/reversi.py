"""The move rules, just enough to say what the board may show next.

A position is a dict {(col, row): "X" | "O" | "_"} over 1..8 x 1..8, column 1
at the left and row 1 at the top; "X" is White and "O" Black.
"""

WHITE, BLACK, EMPTY = "X", "O", "_"
SQUARES = [(c, r) for c in range(1, 9) for r in range(1, 9)]
_DIRECTIONS = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if (dx, dy) != (0, 0)]


def opponent(side):
    return BLACK if side == WHITE else WHITE


def start_position():
    cells = {sq: EMPTY for sq in SQUARES}
    cells[(4, 4)] = cells[(5, 5)] = BLACK
    cells[(5, 4)] = cells[(4, 5)] = WHITE
    return cells


def flips(cells, square, side):
    """The discs that side turns by playing on square (empty when illegal)."""
    if cells[square] != EMPTY:
        return []
    turned = []
    for dx, dy in _DIRECTIONS:
        run = []
        c, r = square[0] + dx, square[1] + dy
        while (c, r) in cells and cells[(c, r)] == opponent(side):
            run.append((c, r))
            c, r = c + dx, r + dy
        if run and (c, r) in cells and cells[(c, r)] == side:
            turned += run
    return turned


def legal_moves(cells, side):
    return {sq for sq in SQUARES if flips(cells, sq, side)}


def play(cells, square, side):
    turned = flips(cells, square, side)
    if not turned:
        raise ValueError("%s cannot play %s" % (side, name(square)))
    after = dict(cells)
    for sq in turned + [square]:
        after[sq] = side
    return after


def name(square):
    return "ABCDEFGH"[square[0] - 1] + str(square[1])


def picture(cells):
    """Rows top to bottom, for messages."""
    return "\n".join("".join(cells[(c, r)] for c in range(1, 9)) for r in range(1, 9))
