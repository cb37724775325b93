"""Enlarged previews of the pictures, for looking at them (not embedded)."""

from . import png


def enlarge(rows, scale, backdrop=(212, 208, 200)):
    """Nearest-neighbour enlargement; transparent pixels over backdrop."""
    out = []
    for row in rows:
        line = []
        for px in row:
            if len(px) == 4:
                a = px[3] / 255.0
                px = tuple(int(round(c * a + b * (1 - a))) for c, b in zip(px[:3], backdrop))
            line.extend([px[:3]] * scale)
        out.extend([line] * scale)
    return out


def write(path, rows, scale, backdrop=(212, 208, 200)):
    big = enlarge(rows, scale, backdrop)
    with open(path, "wb") as f:
        f.write(png.encode(len(big[0]), len(big), big, alpha=False))
