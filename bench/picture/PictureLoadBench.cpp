// What loading a background picture costs the game: peak and held memory and
// the time until the board shows it, for photos of 1024 to 16384 pixels a
// side in JPEG, PNG and BMP and for PNG decompression bombs. Each picture is
// loaded in a child process of its own, the way the game loads it
// (LoadSkinPicture, then PaintBoard), so that every peak is that load's.
//
//   picture_load_bench DIR            writes the samples into DIR (once) and
//                                     prints the table
//   picture_load_bench --one FILE [--twice]
//                                     one load (with --twice the picture is
//                                     loaded again, as closing the chooser does,
//                                     and the second load is measured)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessQt.h"
#include "PictureSamples.h"
#include "frmMain.h"
#include "modEffects.h"

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QByteArray key = QByteArray(field) + ':';
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').first().toLong();
  return -1;
}

// Starts the peak (VmHWM) again from the present RSS.
void ResetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

int MeasureOne(int argc, char** argv, const QString& path, bool twice) {
  bench_support::HeadlessQt qt(argc, argv);
  frmMain main;
  modEffects::CurrentSkin = modEffects::SkinPicture;
  modEffects::SkinFileName = path;
  if (twice) main.LoadSkinPicture();
  ResetPeak();
  const long before = StatusKb("VmRSS");
  QElapsedTimer timer;
  timer.start();
  main.LoadSkinPicture();
  main.PaintBoard();
  const qint64 ms = timer.elapsed();
  std::printf("%ld %ld %ld %lld %d %d\n", before, StatusKb("VmHWM"), StatusKb("VmRSS"),
              static_cast<long long>(ms), main.picOther.width(), main.picOther.height());
  return 0;
}

// Smooth colours with a little grain, so that JPEG and PNG compress as they
// do a photo's sky, not as they do a single colour.
void PhotoRgb(int x, int y, int side, uint8_t* rgb) {
  const uint32_t grain = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 28;
  rgb[0] = uint8_t(x * 255 / side);
  rgb[1] = uint8_t(y * 255 / side);
  rgb[2] = uint8_t(128 + grain);
}

bool WriteJpeg(const QString& path, int side, bool progressive) {
  QImage photo(side, side, QImage::Format_RGB32);
  if (photo.isNull()) return false;
  for (int y = 0; y < side; ++y) {
    auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
    uint8_t rgb[3];
    for (int x = 0; x < side; ++x) {
      PhotoRgb(x, y, side, rgb);
      row[x] = qRgb(rgb[0], rgb[1], rgb[2]);
    }
  }
  QImageWriter writer(path, "jpeg");
  writer.setQuality(90);
  writer.setProgressiveScanWrite(progressive);
  return writer.write(photo);
}

bool WritePhotoPng(const QString& path, int side) {
  return samples::WritePng(
      path, side, side, samples::PngKind::Rgb, 8,
      [side](int y, uint8_t* row) {
        for (int x = 0; x < side; ++x) PhotoRgb(x, y, side, row + 3 * x);
      },
      6);
}

bool WritePhotoBmp(const QString& path, int side) {
  return samples::WriteBmp(path, side, side, [side](int y, uint8_t* row) {
    uint8_t rgb[3];
    for (int x = 0; x < side; ++x) {
      PhotoRgb(x, y, side, rgb);
      row[3 * x] = rgb[2];
      row[3 * x + 1] = rgb[1];
      row[3 * x + 2] = rgb[0];
    }
  });
}

struct Sample {
  QString name;  // file name in DIR
  QString label;
  std::function<bool(const QString&)> write;
  bool twice = false;
};

std::vector<Sample> Samples() {
  std::vector<Sample> all;
  for (const int side : {1024, 4096, 8000, 16384}) {
    const QString size = QString::number(side) + QStringLiteral("²");
    all.push_back({QStringLiteral("photo%1.jpg").arg(side), QStringLiteral("JPEG ") + size,
                   [side](const QString& p) { return WriteJpeg(p, side, false); }});
    all.push_back({QStringLiteral("photo%1.png").arg(side), QStringLiteral("PNG ") + size,
                   [side](const QString& p) { return WritePhotoPng(p, side); }});
    all.push_back({QStringLiteral("photo%1.bmp").arg(side), QStringLiteral("BMP ") + size,
                   [side](const QString& p) { return WritePhotoBmp(p, side); }});
  }
  for (const int side : {4096, 16384})
    all.push_back({QStringLiteral("progressive%1.jpg").arg(side),
                   QStringLiteral("progressive JPEG ") + QString::number(side) +
                       QStringLiteral("²"),
                   [side](const QString& p) { return WriteJpeg(p, side, true); }});
  all.push_back({QStringLiteral("bomb1bit.png"), QStringLiteral("1-bit PNG bomb 16384²"),
                 [](const QString& p) {
                   return samples::WriteBlankPng(p, 16384, 16384, samples::PngKind::Grey, 1);
                 }});
  all.push_back({QStringLiteral("bombpalette.png"), QStringLiteral("palette PNG bomb 16384²"),
                 [](const QString& p) {
                   return samples::WriteBlankPng(p, 16384, 16384, samples::PngKind::Palette, 8);
                 }});
  all.push_back({QStringLiteral("photo16384.jpg"),
                 QStringLiteral("JPEG 16384², loaded again (chooser closed)"), nullptr, true});
  all.push_back({QStringLiteral("bombpalette.png"),
                 QStringLiteral("palette PNG bomb 16384², loaded again"), nullptr, true});
  return all;
}

int MeasureAll(const char* self, const QString& dir) {
  if (!QDir().mkpath(dir)) return 1;
  // Qt's own folder for the children, so that it need not say it made one.
  const QTemporaryDir runtime;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  std::printf("| picture | file | peak RSS | held RSS | before load | shown after | kept |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const Sample& s : Samples()) {
    const QString path = QDir(dir).filePath(s.name);
    if (!QFileInfo::exists(path) && (!s.write || !s.write(path))) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setProcessEnvironment(environment);
    QStringList args{QStringLiteral("--one"), path};
    if (s.twice) args << QStringLiteral("--twice");
    child.start(QString::fromLocal8Bit(self), args);
    if (!child.waitForFinished(-1) || child.exitCode() != 0) return 1;
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 6) return 1;
    const auto mb = [](const QByteArray& kb) {
      return QString::number(kb.toLong() / 1024.0, 'f', 0);
    };
    const bool loaded = !(f[4] == "97" && f[5] == "49");
    std::printf("| %s | %s | %s MB | %s MB | %s MB | %s ms | %s |\n", qPrintable(s.label),
                qPrintable(QLocale::c().toString(QFileInfo(path).size()) + " B"),
                qPrintable(mb(f[1])), qPrintable(mb(f[2])), qPrintable(mb(f[0])),
                f[3].constData(),
                loaded ? qPrintable(QString::fromLatin1(f[4] + "x" + f[5])) : "refused");
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--one") == 0) {
    const bool twice = argc >= 4 && std::strcmp(argv[3], "--twice") == 0;
    const QString path = QString::fromLocal8Bit(argv[2]);
    int qtArgc = 1;
    return MeasureOne(qtArgc, argv, path, twice);
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR | --one FILE [--twice]\n", argv[0]);
    return 2;
  }
  QCoreApplication app(argc, argv);
  return MeasureAll(argv[0], QString::fromLocal8Bit(argv[1]));
}
