#!/usr/bin/env python3
"""Writes the game's embedded pictures and sounds into resources/, together
with resources.qrc, and the program icon's larger sizes and SVG, which are
installed and not embedded. Standard library only; the output is the same
byte for byte on every run, and it is committed, so the build does not need
Python.

    python3 tools/gen_resources.py [--output DIR] [--preview DIR]

--output writes into DIR instead of resources/ (the tests compare such a
copy with the committed files); --preview also writes enlarged copies of the
pictures into DIR for viewing.
"""

import argparse
import os
import sys
import wave

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from resgen import buttons, discs, emblems, png, preview, sounds, textures, wav  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "resources")
SOFTWARE = "Vornelle Reversi sound generator"


# The program icon's sizes: the window uses the embedded ones, the desktop's
# icon theme gets them all, and the SVG besides.
EMBEDDED_ICON_SIZES = (16, 32, 48)
ICON_SIZES = EMBEDDED_ICON_SIZES + (64, 128, 256)


def pictures():
    """(path under resources/, rows, has alpha, embedded) for every picture."""
    yield "pictures/white.png", discs.sprite_rows(discs.WHITE), False, True
    yield "pictures/black.png", discs.sprite_rows(discs.BLACK), False, True
    yield "pictures/mask.png", discs.mask_rows(), False, True
    yield "pictures/marble.png", textures.marble_rows(), False, True
    yield "pictures/water.png", textures.water_rows(), False, True
    yield "pictures/about_discs.png", emblems.about_discs().rows(), True, True
    yield ("pictures/banner.png", [[px[:3] for px in row] for row in emblems.banner().rows()],
           False, True)
    for size in ICON_SIZES:
        yield "icons/app%d.png" % size, emblems.app_icon(size).rows(), True, \
            size in EMBEDDED_ICON_SIZES
    for name, painter in buttons.BUTTONS.items():
        yield "buttons/" + name, painter().rows(), True, True


def check_discs(images):
    mask, white, black = (images["pictures/%s.png" % n] for n in ("mask", "white", "black"))
    for y in range(discs.SIZE):
        for x in range(discs.SIZE):
            m = mask[y][x]
            assert m in ((0, 0, 0), (255, 255, 255)), "mask must be black or white"
            for sprite in (white, black):
                assert (sprite[y][x] == (0, 0, 0)) == (m == (255, 255, 255)), \
                    "sprite black exactly where the mask is white (%d, %d)" % (x, y)


def check_wave(path, rate, bits, count):
    with wave.open(path, "rb") as w:
        assert (w.getframerate(), w.getsampwidth() * 8, w.getnchannels(), w.getnframes()) == \
            (rate, bits, 1, count), path


def write(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path


def qrc(files):
    lines = ["<!DOCTYPE RCC>", '<RCC version="1.0">', '  <qresource prefix="/">']
    lines += ["    <file>%s</file>" % f for f in sorted(files)]
    lines += ["  </qresource>", "</RCC>", ""]
    return "\n".join(lines).encode("ascii")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", metavar="DIR", default=ROOT,
                        help="the folder to write into (default: resources/)")
    parser.add_argument("--preview", metavar="DIR", help="also write enlarged pictures here")
    args = parser.parse_args()
    root = args.output

    files, images, written = [], {}, 0
    for rel, rows, alpha, embedded in pictures():
        images[rel] = rows
        write(root, rel, png.encode(len(rows[0]), len(rows), rows, alpha))
        written += 1
        if embedded:
            files.append(rel)
        if args.preview:
            os.makedirs(args.preview, exist_ok=True)
            scale = max(2, 320 // max(len(rows), len(rows[0])))
            preview.write(os.path.join(args.preview, rel.replace("/", "_")), rows, scale)
    check_discs(images)
    # Installed only, like the larger icons.
    write(root, "icons/app.svg", emblems.app_icon_svg())
    written += 1

    for name, (rate, bits, count, trailer) in sounds.FORMATS.items():
        samples = sounds.SYNTHS[name](rate, count)
        assert len(samples) == count and max(abs(s) for s in samples) <= 1.0
        extra = wav.info_chunk(SOFTWARE) if trailer else b""
        rel = "sounds/%s.wav" % name
        check_wave(write(root, rel, wav.encode(rate, bits, samples, extra)), rate, bits, count)
        files.append(rel)
        written += 1

    write(root, "resources.qrc", qrc(files))
    print("wrote %d files into %s" % (written + 1, os.path.normpath(root)))


if __name__ == "__main__":
    main()
