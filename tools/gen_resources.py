#!/usr/bin/env python3
"""Writes the game's embedded pictures and sounds into resources/, together
with resources.qrc. Standard library only; the output is the same byte for
byte on every run, and it is committed, so the build does not need Python.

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


def pictures():
    """(path under resources/, rows, has alpha) for every picture."""
    yield "pictures/white.png", discs.sprite_rows(discs.WHITE), False
    yield "pictures/black.png", discs.sprite_rows(discs.BLACK), False
    yield "pictures/mask.png", discs.mask_rows(), False
    yield "pictures/marble.png", textures.marble_rows(), False
    yield "pictures/water.png", textures.water_rows(), False
    yield "pictures/about_discs.png", emblems.about_discs().rows(), True
    yield "pictures/banner.png", [[px[:3] for px in row] for row in emblems.banner().rows()], False
    for size in (16, 32, 48):
        yield "icons/app%d.png" % size, emblems.app_icon(size).rows(), True
    for name, painter in buttons.BUTTONS.items():
        yield "buttons/" + name, painter().rows(), True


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

    files, images = [], {}
    for rel, rows, alpha in pictures():
        images[rel] = rows
        write(root, rel, png.encode(len(rows[0]), len(rows), rows, alpha))
        files.append(rel)
        if args.preview:
            os.makedirs(args.preview, exist_ok=True)
            scale = max(2, 320 // max(len(rows), len(rows[0])))
            preview.write(os.path.join(args.preview, rel.replace("/", "_")), rows, scale)
    check_discs(images)

    for name, (rate, bits, count, trailer) in sounds.FORMATS.items():
        samples = sounds.SYNTHS[name](rate, count)
        assert len(samples) == count and max(abs(s) for s in samples) <= 1.0
        extra = wav.info_chunk(SOFTWARE) if trailer else b""
        rel = "sounds/%s.wav" % name
        check_wave(write(root, rel, wav.encode(rate, bits, samples, extra)), rate, bits, count)
        files.append(rel)

    write(root, "resources.qrc", qrc(files))
    print("wrote %d files into %s" % (len(files), os.path.normpath(root)))


if __name__ == "__main__":
    main()
