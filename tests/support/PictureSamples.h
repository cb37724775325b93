#pragma once
// Picture files written row by row, so that a picture of any size (a
// decompression bomb, a 16384 x 16384 photo) never has to be held whole:
// PNG of every colour type through zlib, 24-bit BMP, and a GIF that Qt
// cannot write. Needs zlib (ZLIB::ZLIB).

#include <zlib.h>

#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace samples {

// Fills one row of the picture (the bytes without a PNG filter byte).
using RowMaker = std::function<void(int y, uint8_t* row)>;

enum class PngKind : uint8_t { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

inline int PngChannels(PngKind kind) {
  switch (kind) {
    case PngKind::Rgb: return 3;
    case PngKind::GreyAlpha: return 2;
    case PngKind::Rgba: return 4;
    default: return 1;
  }
}

// Bytes of one row of a PNG of that width, kind and bit depth.
inline qsizetype PngRowBytes(int width, PngKind kind, int bits) {
  return (qsizetype(width) * PngChannels(kind) * bits + 7) / 8;
}

class PngFile {
 public:
  explicit PngFile(const QString& path) : file_(path) { ok_ = file_.open(QIODevice::WriteOnly); }
  bool ok() const { return ok_; }

  void Chunk(const char* type, const QByteArray& data) {
    uint8_t word[4];
    qToBigEndian<quint32>(quint32(data.size()), word);
    Write(reinterpret_cast<const char*>(word), 4);
    const QByteArray body = QByteArray(type, 4) + data;
    Write(body.constData(), body.size());
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
        word);
    Write(reinterpret_cast<const char*>(word), 4);
  }
  void Write(const char* data, qsizetype n) { ok_ = ok_ && file_.write(data, n) == n; }

 private:
  QFile file_;
  bool ok_ = false;
};

// Writes a PNG at that zlib level (the best by default), holding one row at
// a time. A palette picture gets a grey ramp of 2^bits entries.
inline bool WritePng(const QString& path, int width, int height, PngKind kind, int bits,
                     const RowMaker& rows, int level = 9) {
  PngFile png(path);
  png.Write("\x89PNG\r\n\x1a\n", 8);
  QByteArray ihdr(13, '\0');
  qToBigEndian<quint32>(quint32(width), ihdr.data());
  qToBigEndian<quint32>(quint32(height), ihdr.data() + 4);
  ihdr[8] = char(bits);
  ihdr[9] = char(kind);
  png.Chunk("IHDR", ihdr);
  if (kind == PngKind::Palette) {
    QByteArray plte;
    const int entries = 1 << bits;
    for (int i = 0; i < entries; ++i) plte.append(3, char(i * 255 / (entries - 1)));
    png.Chunk("PLTE", plte);
  }
  z_stream z{};
  if (deflateInit(&z, level) != Z_OK) return false;
  std::vector<uint8_t> row(size_t(PngRowBytes(width, kind, bits)) + 1, 0);
  QByteArray out(1 << 16, '\0');
  const auto drain = [&](int flush) {
    do {
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = uInt(out.size());
      deflate(&z, flush);
      const qsizetype n = out.size() - z.avail_out;
      if (n > 0) png.Chunk("IDAT", out.left(n));
    } while (z.avail_out == 0);
  };
  for (int y = 0; y < height; ++y) {
    rows(y, row.data() + 1);
    z.next_in = row.data();
    z.avail_in = uInt(row.size());
    drain(Z_NO_FLUSH);
  }
  drain(Z_FINISH);
  deflateEnd(&z);
  png.Chunk("IEND", QByteArray());
  return png.ok();
}

// A PNG of zeros: all black (all the first palette entry), the bomb's content.
inline bool WriteBlankPng(const QString& path, int width, int height, PngKind kind, int bits) {
  return WritePng(path, width, height, kind, bits, [](int, uint8_t*) {});
}

// A 24-bit BMP; rows gets the row as blue, green, red triples.
inline bool WriteBmp(const QString& path, int width, int height, const RowMaker& rows) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const qsizetype stride = (qsizetype(width) * 3 + 3) / 4 * 4;
  const qint64 pixels = qint64(stride) * height;
  QByteArray header(54, '\0');
  auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, header.data() + at); };
  header[0] = 'B';
  header[1] = 'M';
  put32(2, quint32(54 + pixels));
  put32(10, 54);
  put32(14, 40);
  put32(18, quint32(width));
  put32(22, quint32(height));
  qToLittleEndian<quint16>(1, header.data() + 26);
  qToLittleEndian<quint16>(24, header.data() + 28);
  put32(34, quint32(pixels));
  bool ok = file.write(header) == header.size();
  std::vector<uint8_t> row(size_t(stride), 0);
  for (int y = height - 1; y >= 0 && ok; --y) {  // bottom row first
    rows(y, row.data());
    ok = file.write(reinterpret_cast<const char*>(row.data()), stride) == stride;
  }
  return ok;
}

// A GIF whose logical screen is screen and whose one frame, at the top left,
// is frame; the palette is 256 colours, index(x, y) gives each pixel.
inline QByteArray Gif(QSize screen, QSize frame, const std::function<uint8_t(int, int)>& index) {
  QByteArray g("GIF89a");
  const auto u16 = [&](int v) {
    g.append(char(v & 255));
    g.append(char((v >> 8) & 255));
  };
  u16(screen.width());
  u16(screen.height());
  g.append(char(0xF7));  // global colour table of 256 entries
  g.append(2, '\0');
  for (int i = 0; i < 256; ++i) {
    g.append(char(i));
    g.append(char((i * 7) & 255));
    g.append(char(255 - i));
  }
  g.append(',');
  u16(0);
  u16(0);
  u16(frame.width());
  u16(frame.height());
  g.append('\0');
  g.append(char(8));  // LZW minimum code size
  // Every pixel is sent as a literal 9-bit code; a clear code before the
  // table would grow to 10 bits keeps it so.
  QByteArray data;
  quint32 bitsHeld = 0;
  int count = 0;
  const auto put = [&](int code) {
    bitsHeld |= quint32(code) << count;
    for (count += 9; count >= 8; count -= 8, bitsHeld >>= 8) data.append(char(bitsHeld & 255));
  };
  put(256);
  int sinceClear = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      put(index(x, y));
      if (++sinceClear == 254) {
        put(256);
        sinceClear = 0;
      }
    }
  put(257);
  if (count > 0) data.append(char(bitsHeld & 255));
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const qsizetype n = std::min<qsizetype>(255, data.size() - at);
    g.append(char(n));
    g.append(data.mid(at, n));
  }
  g.append('\0');
  g.append(';');
  return g;
}

}  // namespace samples
