// Drawing on persistent RGB32 images: block transfers with the copy, AND and
// OR raster operations, tiling, lines, circle outlines and filled boxes. All
// of it is plain pixel arithmetic on the scan lines, so results are exact and
// the same on every machine.
#include "Platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr QImage::Format kFormat = QImage::Format_RGB32;
constexpr QRgb kOpaque = 0xFF000000u;

void EnsureFormat(QImage& img) {
  if (!img.isNull() && img.format() != kFormat) img = img.convertToFormat(kFormat);
}

QRgb Pixel(const QColor& c) { return c.rgb() | kOpaque; }

QRgb* Row(QImage& img, int y) { return reinterpret_cast<QRgb*>(img.scanLine(y)); }

// Clips one axis of a transfer: moves the start of whichever side lies before
// 0 and trims the length to both extents. False when nothing is left.
bool ClipAxis(int& d, int& s, int& len, int dstExtent, int srcExtent) {
  if (d < 0) {
    s -= d;
    len += d;
    d = 0;
  }
  if (s < 0) {
    d -= s;
    len += s;
    s = 0;
  }
  len = std::min({len, dstExtent - d, srcExtent - s});
  return len > 0;
}

// dst = op(dst, src) on w pixels, four at a time so that the compiler can
// use vector instructions. Source and destination never overlap here.
template <typename Combine>
void CombinePixels(QRgb* __restrict dst, const QRgb* __restrict src, int w, Combine combine) {
  int i = 0;
  for (; i + 4 <= w; i += 4)
    for (int k = 0; k < 4; ++k) dst[i + k] = combine(dst[i + k], src[i + k]);
  for (; i < w; ++i) dst[i] = combine(dst[i], src[i]);
}

void CombineRow(QRgb* dst, const QRgb* src, int w, RasterOp op) {
  switch (op) {
    case RasterOp::SrcCopy:
      std::memcpy(dst, src, static_cast<size_t>(w) * sizeof(QRgb));
      break;
    case RasterOp::SrcAnd:
      CombinePixels(dst, src, w, [](QRgb d, QRgb s) { return (d & s) | kOpaque; });
      break;
    case RasterOp::SrcPaint:
      CombinePixels(dst, src, w, [](QRgb d, QRgb s) { return d | s | kOpaque; });
      break;
  }
}

// Sets single pixels, skipping those outside the image.
class Plotter {
 public:
  Plotter(QImage& img, const QColor& c)
      : bits_(img.bits()), stride_(img.bytesPerLine()), w_(img.width()), h_(img.height()),
        p_(Pixel(c)) {}
  void operator()(int x, int y) const {
    if (static_cast<unsigned>(x) < static_cast<unsigned>(w_) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(h_))
      reinterpret_cast<QRgb*>(bits_ + y * stride_)[x] = p_;
  }

 private:
  uchar* bits_;
  qsizetype stride_;
  int w_, h_;
  QRgb p_;
};

// Copies the first `filled` pixels of a row over the rest of it, doubling the
// copied stretch each time.
void RepeatAlongRow(QRgb* row, int filled, int width) {
  while (filled < width) {
    const int n = std::min(filled, width - filled);
    std::memcpy(row + filled, row, static_cast<size_t>(n) * sizeof(QRgb));
    filled += n;
  }
}

}  // namespace

void BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy,
            RasterOp op) {
  if (dst.isNull() || src.isNull() || w <= 0 || h <= 0) return;
  EnsureFormat(dst);
  if (!ClipAxis(x, sx, w, dst.width(), src.width())) return;
  if (!ClipAxis(y, sy, h, dst.height(), src.height())) return;

  const QImage converted = src.format() == kFormat ? QImage() : src.convertToFormat(kFormat);
  const QImage& from = converted.isNull() ? src : converted;

  uchar* dstBits = dst.bits();  // detaches before the source is read
  const qsizetype dstStride = dst.bytesPerLine();
  const uchar* srcBits = from.constBits();
  const qsizetype srcStride = from.bytesPerLine();
  if (srcBits == dstBits) {
    // The same pixels on both sides: take the source block first.
    const QImage block = from.copy(sx, sy, w, h);
    BitBlt(dst, x, y, w, h, block, 0, 0, op);
    return;
  }
  for (int j = 0; j < h; ++j) {
    auto* d = reinterpret_cast<QRgb*>(dstBits + (y + j) * dstStride) + x;
    const auto* s = reinterpret_cast<const QRgb*>(srcBits + (sy + j) * srcStride) + sx;
    CombineRow(d, s, w, op);
  }
}

void TileImage(QImage& dst, const QImage& src) {
  if (dst.isNull() || src.isNull()) return;
  EnsureFormat(dst);
  const QImage converted = src.format() == kFormat ? QImage() : src.convertToFormat(kFormat);
  const QImage& tile = converted.isNull() ? src : converted;

  const int width = dst.width();
  const int height = dst.height();
  const int tw = tile.width();
  const int th = tile.height();
  uchar* dstBits = dst.bits();
  const qsizetype dstStride = dst.bytesPerLine();
  const size_t rowBytes = static_cast<size_t>(width) * sizeof(QRgb);

  // Row y of the result is row (y mod th) of the tile repeated across, so the
  // first band of th rows is built from the tile and every later row copies
  // the row one tile height above it.
  const int band = std::min(th, height);
  const int first = std::min(tw, width);
  for (int y = 0; y < band; ++y) {
    auto* row = reinterpret_cast<QRgb*>(dstBits + y * dstStride);
    std::memcpy(row, tile.constScanLine(y), static_cast<size_t>(first) * sizeof(QRgb));
    RepeatAlongRow(row, first, width);
  }
  for (int y = band; y < height; ++y)
    std::memcpy(dstBits + y * dstStride, dstBits + (y - band) * dstStride, rowBytes);
}

void DrawLine(QImage& img, int x1, int y1, int x2, int y2, const QColor& c) {
  if (img.isNull()) return;
  EnsureFormat(img);
  if (y1 == y2) {  // horizontal: one clipped run
    if (y1 < 0 || y1 >= img.height()) return;
    const int a = std::max(std::min(x1, x2), 0);
    const int b = std::min(std::max(x1, x2), img.width() - 1);
    QRgb* row = Row(img, y1);
    if (a <= b) std::fill(row + a, row + b + 1, Pixel(c));
    return;
  }
  // Bresenham, both end points drawn.
  const Plotter plot(img, c);
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    plot(x, y);
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y += stepY;
    }
  }
}

void DrawCircle(QImage& img, int cx, int cy, int r, const QColor& c) {
  if (img.isNull() || r < 0) return;
  EnsureFormat(img);
  const Plotter plot(img, c);
  // Midpoint circle: one octant computed, mirrored into the other seven.
  int x = r;
  int y = 0;
  int d = 1 - r;
  while (x >= y) {
    plot(cx + x, cy + y);
    plot(cx - x, cy + y);
    plot(cx + x, cy - y);
    plot(cx - x, cy - y);
    plot(cx + y, cy + x);
    plot(cx - y, cy + x);
    plot(cx + y, cy - x);
    plot(cx - y, cy - x);
    ++y;
    if (d < 0) {
      d += 2 * y + 1;
    } else {
      --x;
      d += 2 * (y - x) + 1;
    }
  }
}

void FillBox(QImage& img, int x1, int y1, int x2, int y2, const QColor& c) {
  if (img.isNull()) return;
  EnsureFormat(img);
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), img.width() - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), img.height() - 1);
  if (left > right || top > bottom) return;
  const QRgb p = Pixel(c);
  for (int y = top; y <= bottom; ++y) std::fill(Row(img, y) + left, Row(img, y) + right + 1, p);
}

QImage BlankImage(int w, int h, const QColor& c) {
  if (w <= 0 || h <= 0) return QImage();
  QImage img(w, h, kFormat);
  img.fill(Pixel(c));
  return img;
}

QImage ResourceImage(const QString& path) {
  QImage img;
  if (!img.load(path) || img.isNull()) return QImage();
  // Button art and icons keep their transparency; block transfers read any
  // source as RGB32.
  if (img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return img.convertToFormat(kFormat);
}

}  // namespace platform
