// Background pictures from the user's files. Only a regular file is read, and
// it is opened so that nothing can wait (a FIFO swapped in after the check).
// Only the part that can be shown is kept, and what decoding will allocate is
// worked out from the header before anything is decoded.
#include <unistd.h>

#include <QFile>
#include <QImageReader>
#include <cstdio>
#include <utility>

#include "Files.h"
#include "PictureHeader.h"
#include "Platform.h"

namespace platform {

namespace {

// The largest side taken, whatever memory the picture needs.
constexpr int kMaxSide = 16384;
constexpr qint64 kDecodeLimitBytes = qint64(kPictureDecodeLimitMb) << 20;

// Qt's own limit counts 4 bytes a pixel whatever the format, so it cannot
// stand for the one above; set to the largest picture taken, 16384 x 16384,
// it stays the last guard against a reader that allocates more than its
// header said (its default, 128 MB, would turn away a 1-bit 8000 x 8000 PNG).
constexpr int kAllocationLimitMb = 1024;

void RaiseAllocationLimitOnce() {
  static const bool raised = [] {
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    return true;
  }();
  (void)raised;
}

// The bytes of a QImage of that size and format; a reader that does not say
// its format gives 32-bit pixels.
qint64 ImageBytes(QSize size, QImage::Format format) {
  const int bits =
      format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
  return (qint64(size.width()) * bits + 31) / 32 * 4 * size.height();
}

// The one line on the terminal for a picture refused as too large.
void ReportRefusal(const QString& path, const QString& reason) {
  std::fprintf(stderr, "%s: the background picture %s is not loaded: %s.\n", kAppName,
               QFile::encodeName(path).constData(), reason.toLocal8Bit().constData());
}

// Lays the picture over the background colour where it is transparent and
// leaves it RGB32, in place for 32-bit pictures.
void MakeOpaque(QImage& img, QRgb background) {
  if (!img.hasAlphaChannel()) {
    img.convertTo(QImage::Format_RGB32);
    return;
  }
  img.convertTo(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = row[x];
      const int clear = 255 - qAlpha(p);
      const auto over = [&](int src, int bg) { return src + (bg * clear + 127) / 255; };
      row[x] = qRgb(over(qRed(p), qRed(background)), over(qGreen(p), qGreen(background)),
                    over(qBlue(p), qBlue(background)));
    }
  }
  img.reinterpretAsFormat(QImage::Format_RGB32);
}

}  // namespace

bool LoadPicture(const QString& path, QImage& out, QSize shown) {
  if (path.isEmpty() || shown.isEmpty()) return false;
  RaiseAllocationLimitOnce();
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  const struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return false;
  // The content decides the format, whatever the name's suffix says. The
  // picture is taken as stored, not turned by an orientation tag.
  QImageReader reader(&file);
  reader.setAutoTransform(false);
  if (!reader.canRead()) return false;
  const QByteArray format = reader.format();
  QSize size = reader.size();
  if (format == "gif") size = size.expandedTo(GifScreenSize(fd));
  if (!size.isValid()) {
    ReportRefusal(path, QStringLiteral("its size cannot be told before it is decoded"));
    return false;
  }
  if (size.width() > kMaxSide || size.height() > kMaxSide) {
    ReportRefusal(path, QStringLiteral("it is %1 x %2 pixels, more than %3 a side")
                            .arg(size.width()).arg(size.height()).arg(kMaxSide));
    return false;
  }
  // The board shows the top-left part; a reader that can decodes only that.
  const QRect part(QPoint(0, 0), size.boundedTo(shown));
  const bool clipped = reader.supportsOption(QImageIOHandler::ClipRect);
  qint64 need = ImageBytes(clipped ? part.size() : size, reader.imageFormat());
  if (format == "jpeg") {
    const qint64 coefficients = JpegCoefficientBytes(fd);
    need += coefficients >= 0 ? coefficients : qint64(size.width()) * size.height() * 8;
  }
  if (need > kDecodeLimitBytes) {
    ReportRefusal(path, QStringLiteral("decoding it takes %1 MB, more than the %2 MB allowed")
                            .arg((need + (1 << 20) - 1) >> 20).arg(kPictureDecodeLimitMb));
    return false;
  }
  if (clipped) reader.setClipRect(part);
  QImage img = reader.read();
  if (img.isNull() || img.width() > kMaxSide || img.height() > kMaxSide) return false;
  // The part shown is copied before anything is converted, and the whole
  // picture goes at once.
  const QSize kept = img.size().boundedTo(shown);
  if (kept != img.size()) img = img.copy(QRect(QPoint(0, 0), kept));
  // Transparent areas show the picture box's own background, the window colour.
  MakeOpaque(img, Color(SystemColor::WindowBackground).rgb());
  out = std::move(img);
  return true;
}

}  // namespace platform
