// Loads one background picture through the platform layer and prints the
// process's peak RSS in kB before and after, and the size of what it kept:
//   picture_probe FILE WIDTH HEIGHT
// prints "BEFORE_KB AFTER_KB LOADED KEPT_WIDTH KEPT_HEIGHT".
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "Platform.h"

namespace {

// The peak of this address space (VmHWM). getrusage's ru_maxrss would do, but
// Linux carries it over from the parent through fork and exec, so a child of
// a test that held much memory would start with the test's figure.
long PeakKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  const QString path = QString::fromLocal8Bit(argv[1]);
  const QSize shown(std::atoi(argv[2]), std::atoi(argv[3]));
  // Qt's picture readers are made ready first.
  QImage kept = platform::ResourceImage(QStringLiteral(":/pictures/mask.png"));
  kept = QImage();
  const long before = PeakKb();
  const bool loaded = platform::LoadPicture(path, kept, shown);
  std::printf("%ld %ld %d %d %d\n", before, PeakKb(), loaded ? 1 : 0, kept.width(), kept.height());
  return 0;
}
