"""RIFF WAVE writer for mono PCM with an optional trailing chunk."""

import struct


def _chunk(kind, data):
    pad = b"\x00" if len(data) % 2 else b""
    return kind + struct.pack("<I", len(data)) + data + pad


def info_chunk(software):
    """A LIST/INFO chunk carrying an ISFT (software) text."""
    text = software.encode("ascii") + b"\x00"
    return _chunk(b"LIST", b"INFO" + _chunk(b"ISFT", text))


def encode(rate, bits, samples, trailer=b""):
    """samples: floats in -1..1. 8-bit PCM is unsigned (128 is silence),
    16-bit is signed little-endian."""
    if bits == 8:
        data = bytes(max(0, min(255, 128 + int(round(s * 127)))) for s in samples)
    elif bits == 16:
        data = b"".join(struct.pack("<h", max(-32768, min(32767, int(round(s * 32767)))))
                        for s in samples)
    else:
        raise ValueError("bits must be 8 or 16")
    block = bits // 8
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * block, block, bits)
    body = b"WAVE" + _chunk(b"fmt ", fmt) + _chunk(b"data", data) + trailer
    return b"RIFF" + struct.pack("<I", len(body)) + body
