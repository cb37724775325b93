// Background pictures from the user's files. Only a regular file is read, and
// it is opened so that nothing can wait (a FIFO swapped in after the check);
// the size a picture declares is checked before anything is decoded.
#include <unistd.h>

#include <QFile>
#include <QImageReader>
#include <utility>

#include "Files.h"
#include "Platform.h"

namespace platform {

namespace {

// The largest side taken: a tile's width and height stay 16-bit values, and
// the biggest picture, 16384 x 16384 in RGB32, needs 1 GiB.
constexpr int kMaxSide = 16384;
constexpr int kAllocationLimitMb = 1024;

// Qt's own limit (128 MB by default) turns away ordinary camera photos; it
// stays as the last guard for pictures that do not declare their size.
void RaiseAllocationLimitOnce() {
  static const bool raised = [] {
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    return true;
  }();
  (void)raised;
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

bool LoadPicture(const QString& path, QImage& out) {
  if (path.isEmpty()) return false;
  RaiseAllocationLimitOnce();
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  const struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return false;
  // The content decides the format, whatever the name's suffix says.
  QImageReader reader(&file);
  const QSize declared = reader.size();
  if (declared.isValid() && (declared.width() > kMaxSide || declared.height() > kMaxSide))
    return false;
  QImage img = reader.read();
  if (img.isNull() || img.width() > kMaxSide || img.height() > kMaxSide) return false;
  // Transparent areas show the picture box's own background, the window colour.
  MakeOpaque(img, Color(SystemColor::WindowBackground).rgb());
  out = std::move(img);
  return true;
}

}  // namespace platform
