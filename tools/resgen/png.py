"""Minimal PNG writer: 8-bit RGB or RGBA, no ancillary chunks, so the bytes
depend only on the pixels."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(width, height, rows, alpha):
    """rows: height lists of width (r, g, b) or (r, g, b, a) tuples, 0..255."""
    channels = 4 if alpha else 3
    raw = bytearray()
    for row in rows:
        if len(row) != width:
            raise ValueError("row width mismatch")
        raw.append(0)  # filter type None
        for px in row:
            raw.extend(px[:channels])
    if len(rows) != height:
        raise ValueError("row count mismatch")
    colour_type = 6 if alpha else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))
