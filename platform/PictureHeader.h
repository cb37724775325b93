#pragma once
// What a picture file's header says about the memory its decoder takes where
// Qt's reader does not tell: the logical screen of a GIF, which Qt's decoder
// allocates whole whatever its frame's size, and the coefficient buffer that
// libjpeg fills for a progressive or multi-scan JPEG however few rows are read.

#include <QSize>
#include <QtGlobal>

namespace platform {

// The logical screen of the GIF open on fd (read from its start); an invalid
// size when it is no GIF.
QSize GifScreenSize(int fd);

// Bytes of the whole-picture coefficient buffer the decoder of the JPEG open
// on fd needs: 0 for a picture in one interleaved scan, which is decoded a
// row of blocks at a time. A header that cannot be read to its first scan
// counts as the largest buffer its frame allows, or -1 without a frame.
qint64 JpegCoefficientBytes(int fd);

}  // namespace platform
