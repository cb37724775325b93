"""Reads the window dumps that `xwd` writes (X Window Dump, version 7).

Only what a TrueColor screen produces is handled: ZPixmap images of 24 or
32 bits per pixel in either byte order. The header is 25 big-endian 32-bit
fields, followed by the window name, the colour map and the pixels.
"""

import struct

_FIELDS = (
    "header_size file_version pixmap_format pixmap_depth pixmap_width "
    "pixmap_height xoffset byte_order bitmap_unit bitmap_bit_order bitmap_pad "
    "bits_per_pixel bytes_per_line visual_class red_mask green_mask blue_mask "
    "bits_per_rgb colormap_entries ncolors window_width window_height window_x "
    "window_y window_bdrwidth"
).split()

_ZPIXMAP = 2
_COLOUR_ENTRY_SIZE = 12


class Image:
    """An RGB image: pixel(x, y) gives an (r, g, b) tuple of 0..255."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self._rows = rows  # list of lists of (r, g, b)

    def __eq__(self, other):
        return isinstance(other, Image) and self._rows == other._rows

    def pixel(self, x, y):
        return self._rows[y][x]

    def region(self, x, y, w, h):
        """The pixels of a rectangle, row by row, as a tuple (comparable)."""
        return tuple(tuple(self._rows[j][x:x + w]) for j in range(y, y + h))


def _channel(mask):
    shift = (mask & -mask).bit_length() - 1
    top = mask >> shift
    return shift, top


def _pixel(raw, order, channels):
    value = int.from_bytes(raw, order)
    return tuple(((value >> shift) & top) * 255 // top for shift, top in channels)


def _byte_offsets(channels, step, order):
    """Byte offsets of red, green and blue within a pixel when each channel is
    one whole byte, or None."""
    offsets = []
    for shift, top in channels:
        if top != 0xFF or shift % 8:
            return None
        index = shift // 8
        offsets.append(index if order == "little" else step - 1 - index)
    return offsets


def parse(data):
    """Decodes the bytes of an xwd dump into an Image."""
    if len(data) < 100:
        raise ValueError("xwd dump too short: %d bytes" % len(data))
    header = dict(zip(_FIELDS, struct.unpack(">25I", data[:100])))
    if header["file_version"] != 7:
        raise ValueError("unsupported xwd version %d" % header["file_version"])
    if header["pixmap_format"] != _ZPIXMAP:
        raise ValueError("unsupported xwd pixmap format %d" % header["pixmap_format"])
    bpp = header["bits_per_pixel"]
    if bpp not in (24, 32):
        raise ValueError("unsupported xwd depth: %d bits per pixel" % bpp)

    width = header["pixmap_width"]
    height = header["pixmap_height"]
    stride = header["bytes_per_line"]
    start = header["header_size"] + header["ncolors"] * _COLOUR_ENTRY_SIZE
    if len(data) < start + stride * height:
        raise ValueError("xwd dump truncated")

    order = "big" if header["byte_order"] == 1 else "little"
    step = bpp // 8
    channels = [_channel(header[m]) for m in ("red_mask", "green_mask", "blue_mask")]

    fast = _byte_offsets(channels, step, order)
    rows = []
    for y in range(height):
        line = data[start + y * stride:start + y * stride + width * step]
        if fast:
            r, g, b = (line[o::step] for o in fast)
            rows.append(list(zip(r, g, b)))
        else:
            rows.append([_pixel(line[x:x + step], order, channels)
                         for x in range(0, width * step, step)])
    return Image(width, height, rows)
