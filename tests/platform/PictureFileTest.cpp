// Picture files from the user: names that are not regular files, the part of
// a picture that is kept, and pictures whose decoding would take too much
// memory, decompression bombs among them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PictureSamples.h"
#include "Platform.h"
#include "WatchedFifo.h"

namespace {

// The board the game shows its background on.
const QSize kBoard(416, 416);

// Collects what Qt prints while it lives.
class QtMessages {
 public:
  QtMessages() {
    texts().clear();
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
      texts().push_back(m.toStdString());
    });
  }
  ~QtMessages() { qInstallMessageHandler(previous_); }
  static std::vector<std::string>& texts() {
    static std::vector<std::string> all;
    return all;
  }

 private:
  QtMessageHandler previous_;
};

// What the process writes on its stderr while it lives (Qt's own messages go
// to QtMessages).
class StderrCapture {
 public:
  StderrCapture() : file_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(fileno(file_), STDERR_FILENO);
  }
  ~StderrCapture() { Text(); }
  // Ends the capture and gives what was written.
  std::string Text() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      saved_ = -1;
      std::rewind(file_);
      for (int c; (c = std::fgetc(file_)) != EOF;) text_ += char(c);
      std::fclose(file_);
    }
    return text_;
  }

 private:
  std::FILE* file_;
  int saved_ = -1;
  std::string text_;
};

// An 8-bit PNG of that kind that declares the given size and holds the data of
// its first two rows only.
QByteArray PngBomb(quint32 width, quint32 height, samples::PngKind kind = samples::PngKind::Rgb,
                   int bits = 8) {
  QTemporaryDir dir;
  const QString path = dir.filePath("bomb.png");
  samples::WritePng(path, int(width), 2, kind, bits, [](int, uint8_t*) {});
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  QByteArray png = file.readAll();
  qToBigEndian<quint32>(height, png.data() + 8 + 8 + 4);  // IHDR's height
  const QByteArray ihdr = png.mid(12, 17);
  qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), 17)),
                        png.data() + 29);
  return png;
}

// The start of a JPEG up to its first scan: a frame of that size with one
// full-size component and the others at half size, and a first scan of
// scanComponents of them.
QByteArray JpegHeader(int width, int height, bool progressive, int components,
                      int scanComponents) {
  QByteArray jpeg("\xFF\xD8", 2);
  const auto u16 = [&](int v) {
    jpeg.append(char(v >> 8));
    jpeg.append(char(v & 255));
  };
  jpeg.append(char(0xFF));
  jpeg.append(char(progressive ? 0xC2 : 0xC0));
  u16(8 + 3 * components);
  jpeg.append(char(8));
  u16(height);
  u16(width);
  jpeg.append(char(components));
  for (int i = 0; i < components; ++i) {
    jpeg.append(char(i + 1));
    jpeg.append(char(i == 0 && components > 1 ? 0x22 : 0x11));
    jpeg.append('\0');
  }
  jpeg.append(char(0xFF));
  jpeg.append(char(0xDA));
  u16(6 + 2 * scanComponents);
  jpeg.append(char(scanComponents));
  for (int i = 0; i < scanComponents; ++i) {
    jpeg.append(char(i + 1));
    jpeg.append('\0');
  }
  jpeg.append(char(0));
  jpeg.append(char(progressive ? 0 : 63));
  jpeg.append('\0');
  jpeg.append("\xFF\xD9", 2);
  return jpeg;
}

// A real baseline JPEG, grey, of any size in about side^2 / 256 bytes: every
// 8 x 8 block is flat black, coded in 2 bits with one-symbol Huffman tables.
QByteArray FlatJpeg(int side) {
  QByteArray jpeg = JpegHeader(side, side, false, 1, 1);
  jpeg.chop(2 + 10);  // the scan and the end, written again after the tables
  QByteArray tables("\xFF\xDB\x00\x43\x00", 5);
  tables.append(64, char(1));
  for (const char tableClass : {'\x00', '\x10'}) {  // DC then AC table 0: one code of 1 bit
    tables.append("\xFF\xC4\x00\x14", 4);
    tables.append(tableClass);
    tables.append(char(1));
    tables.append(15, '\0');
    tables.append('\0');  // the symbol: DC difference 0, or end of block
  }
  jpeg.insert(2, tables);
  jpeg.append("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
  const qint64 blocks = qint64((side + 7) / 8) * ((side + 7) / 8);
  jpeg.append(QByteArray((blocks * 2 + 7) / 8, '\0'));
  jpeg.append("\xFF\xD9", 2);
  return jpeg;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

// A picture whose neighbouring pixels all differ.
QImage Pattern(QSize size, bool alpha = false) {
  QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y, qRgba((x * 37 + y) & 255, (y * 53) & 255, (x ^ y) & 255,
                                 alpha ? (x * 11 + y * 5) & 255 : 255));
  return image;
}

// The whole picture as the board showed it when pictures were kept whole:
// decoded in full and laid over the window colour.
QImage WholePicture(const QString& path) {
  QImageReader reader(path);
  const QImage full = reader.read();
  QImage opaque(full.size(), QImage::Format_RGB32);
  opaque.fill(platform::Color(platform::SystemColor::WindowBackground));
  QPainter(&opaque).drawImage(0, 0, full);
  return opaque;
}

// Anything that is not a regular file is a picture that cannot be read, and
// reading it never waits: a FIFO is not even opened.
TEST(PictureFileTest, NamesThatAreNotRegularFilesAreRefusedWithoutBlocking) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  WatchedFifo fifo(dir.filePath("fifo.bmp"));
  ASSERT_TRUE(fifo.made());
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.bmp"));

  const QImage kept = platform::BlankImage(3, 2, Qt::red);
  for (const QString& path : {dir.filePath("fifo.bmp"), QStringLiteral("/dev/zero"),
                              dir.filePath("folder.bmp")}) {
    SCOPED_TRACE(path.toStdString());
    QImage out = kept;
    EXPECT_FALSE(platform::LoadPicture(path, out, kBoard));
    EXPECT_EQ(out, kept);
  }
  EXPECT_FALSE(fifo.OpenedForReading());
}

// The content decides the format, as it does for a file opened by name.
TEST(PictureFileTest, TheContentDecidesTheFormat) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage picture(5, 4, QImage::Format_RGB32);
  picture.fill(qRgb(10, 20, 30));
  for (const auto& [name, format] : {std::pair{"png.bmp", "PNG"}, std::pair{"bmp.JPG", "BMP"},
                                     std::pair{"bmp", "BMP"}}) {
    SCOPED_TRACE(name);
    const QString path = dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(picture.save(path, format));
    QImage out;
    EXPECT_TRUE(platform::LoadPicture(path, out, kBoard));
    EXPECT_EQ(out, picture);
  }
}

// Of a picture larger than the board only its top-left board-sized part is
// kept; a smaller one keeps its own size. Either way the pixels kept are those
// of the whole picture, in every kind of file the readers decode differently.
TEST(PictureFileTest, KeptPartHasTheWholePicturesPixels) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  using Writer = std::function<bool(const QString&, QSize)>;
  const auto save = [](const char* format, QImage::Format pixels, bool alpha = false) -> Writer {
    return [=](const QString& path, QSize size) {
      return Pattern(size, alpha).convertToFormat(pixels).save(path, format, 90);
    };
  };
  const Writer progressive = [](const QString& path, QSize size) {
    QImageWriter writer(path, "jpeg");
    writer.setProgressiveScanWrite(true);
    return writer.write(Pattern(size));
  };
  const Writer gif = [](const QString& path, QSize size) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(samples::Gif(size, size,
                                   [](int x, int y) { return uint8_t(x * 7 + y); })) > 0;
  };
  const std::vector<std::pair<const char*, Writer>> kinds = {
      {"jpeg", save("JPEG", QImage::Format_RGB32)},
      {"grey jpeg", save("JPEG", QImage::Format_Grayscale8)},
      {"progressive jpeg", progressive},
      {"rgb png", save("PNG", QImage::Format_RGB32)},
      {"translucent png", save("PNG", QImage::Format_ARGB32, true)},
      {"16-bit png", save("PNG", QImage::Format_RGBA64, true)},
      {"palette png", save("PNG", QImage::Format_Indexed8)},
      {"1-bit png", save("PNG", QImage::Format_Mono)},
      {"24-bit bmp", save("BMP", QImage::Format_RGB32)},
      {"8-bit bmp", save("BMP", QImage::Format_Indexed8)},
      {"gif", gif},
  };
  for (const auto& [kind, write] : kinds)
    for (const QSize size : {QSize(100, 60), QSize(416, 416), QSize(417, 415), QSize(1000, 3),
                             QSize(3, 1000), QSize(1023, 769)}) {
      SCOPED_TRACE(testing::Message() << kind << " " << size.width() << "x" << size.height());
      const QString path = dir.filePath("picture");
      ASSERT_TRUE(write(path, size));
      const QImage whole = WholePicture(path);
      ASSERT_EQ(whole.size(), size);
      QImage out;
      ASSERT_TRUE(platform::LoadPicture(path, out, kBoard));
      EXPECT_EQ(out.size(), size.boundedTo(kBoard));
      EXPECT_EQ(out.format(), QImage::Format_RGB32);
      EXPECT_EQ(out, whole.copy(QRect(QPoint(0, 0), out.size())));
    }
}

// Pictures up to 16384 pixels a side are taken, and a larger one is refused
// however little memory it needs, with one line that names it.
TEST(PictureFileTest, PicturesUpTo16384PixelsASideAreTaken) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QImage kept = platform::BlankImage(3, 2, Qt::red);
  struct Case {
    int width, height;
    bool taken;
  };
  for (const Case c : {Case{16384, 2, true}, Case{2, 16384, true}, Case{16385, 2, false},
                       Case{2, 16385, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    QImage picture(c.width, c.height, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    const QString path = dir.filePath("strip.png");
    ASSERT_TRUE(picture.save(path, "PNG"));
    QImage out = kept;
    StderrCapture err;
    EXPECT_EQ(platform::LoadPicture(path, out, kBoard), c.taken);
    const std::string said = err.Text();
    const QRect shown(QPoint(0, 0), picture.size().boundedTo(kBoard));
    EXPECT_EQ(out, c.taken ? picture.copy(shown) : kept);
    if (c.taken) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_NE(said.find(path.toStdString()), std::string::npos) << said;
      EXPECT_NE(said.find("more than 16384 a side"), std::string::npos) << said;
    }
  }
}

// A PNG that declares 50000 x 50000 is refused from its header, before Qt is
// asked for the 10 GB (its own check would say so on the terminal).
TEST(PictureFileTest, DecompressionBombIsRefusedFromItsHeader) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = WriteFile(dir, "bomb.png", PngBomb(50000, 50000));
  const QImage kept = platform::BlankImage(3, 2, Qt::red);
  QImage out = kept;
  const QtMessages messages;
  EXPECT_FALSE(platform::LoadPicture(path, out, kBoard));
  EXPECT_EQ(out, kept);
  EXPECT_EQ(QtMessages::texts(), std::vector<std::string>());
}

// What decoding takes is worked out from the header, in the format the reader
// decodes into, and a picture over the limit is refused before anything is
// decoded, with one line on stderr that names it and says why. The limit is
// 256 MB: the image of a reader without a clip rectangle (a GIF's logical
// screen, however small its frame), and a JPEG's coefficients when it is not
// decoded a row of blocks at a time.
TEST(PictureFileTest, PictureOverTheMemoryLimitIsRefusedFromItsHeader) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  using samples::PngKind;
  const auto gif = [](int screen, int frame) {
    return samples::Gif(QSize(screen, screen), QSize(frame, frame), [](int, int) { return 5; });
  };
  struct Case {
    const char* name;
    QByteArray bytes;
    bool refused;
  };
  const Case cases[] = {
      // 4 bytes a pixel: 8192 x 8192 is the limit itself.
      {"rgb.png", PngBomb(8192, 8192), false},
      {"rgb-over.png", PngBomb(8192, 8193), true},
      // 8 bytes a pixel.
      {"rgb16.png", PngBomb(4096, 8192, PngKind::Rgba, 16), false},
      {"rgb16-over.png", PngBomb(4097, 8192, PngKind::Rgba, 16), true},
      // 1 byte a pixel, 1 bit a pixel.
      {"palette.png", PngBomb(16384, 16384, PngKind::Palette, 8), false},
      {"mono.png", PngBomb(16384, 16384, PngKind::Grey, 1), false},
      // Qt decodes a GIF into an image of its whole logical screen.
      {"screen.gif", gif(8000, 2), false},
      {"screen-over.gif", gif(16384, 2), true},
      // A JPEG in one interleaved scan is decoded only as far as the board.
      {"baseline.jpg", JpegHeader(16384, 16384, false, 3, 3), false},
      {"baseline-grey.jpg", JpegHeader(16384, 16384, false, 1, 1), false},
      // One in several scans keeps 128 bytes for every 8 x 8 block of each
      // component: 768 MB at 16384 x 16384 with the colours at half size.
      {"progressive.jpg", JpegHeader(16384, 16384, true, 3, 1), true},
      {"one-component-first.jpg", JpegHeader(16384, 16384, false, 3, 1), true},
      {"progressive-grey.jpg", JpegHeader(11568, 11568, true, 1, 1), false},
      {"progressive-grey-over.jpg", JpegHeader(11600, 11600, true, 1, 1), true},
  };
  const QImage kept = platform::BlankImage(3, 2, Qt::red);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = WriteFile(dir, QString::fromLatin1(c.name), c.bytes);
    QImage out = kept;
    const QtMessages messages;  // a damaged picture makes Qt's readers talk
    StderrCapture err;
    const bool loaded = platform::LoadPicture(path, out, kBoard);
    const std::string said = err.Text();
    if (c.refused) {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(out, kept);
      EXPECT_NE(said.find(path.toStdString()), std::string::npos) << said;
      EXPECT_NE(said.find("more than the 256 MB allowed"), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_EQ(said.back(), '\n');
    } else {
      // libpng itself may say that the data ends early.
      EXPECT_EQ(said.find(path.toStdString()), std::string::npos) << said;
      if (loaded) {
        EXPECT_TRUE(out.width() <= 416 && out.height() <= 416);
      }
    }
  }
}

// The peak memory of a load, measured in a process of its own: a 16384 x 16384
// bomb of a few kilobytes is decoded in the format it declares (32 MB at 1 bit,
// 256 MB at 8), never as a whole RGB32 picture (1 GB), or refused unread.
// A JPEG is decoded only as far as the board: 416 rows, not 256 MB.
TEST(PictureFileTest, BombsAreLoadedWithinTheLimitOrRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  using samples::PngKind;
  const auto png = [](PngKind kind, int bits) {
    return [=](const QString& path) {
      return samples::WriteBlankPng(path, 16384, 16384, kind, bits);
    };
  };
  struct Case {
    const char* name;
    std::function<bool(const QString&)> write;
    bool loaded;
    long mostMb;  // above the peak before the load
  };
  const Case cases[] = {
      {"mono.png", png(PngKind::Grey, 1), true, 160},
      {"palette.png", png(PngKind::Palette, 8), true, 400},
      // Refused from its header: its data need not be there.
      {"rgb.png",
       [&](const QString&) { return !WriteFile(dir, "rgb.png", PngBomb(16384, 16384)).isEmpty(); },
       false, 64},
      {"grey.jpg",
       [&](const QString&) { return !WriteFile(dir, "grey.jpg", FlatJpeg(16384)).isEmpty(); },
       true, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    ASSERT_TRUE(c.write(path));
    ASSERT_LT(QFile(path).size(), 10'000'000);
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(VR_PICTURE_PROBE),
                {path, QStringLiteral("416"), QStringLiteral("416")});
    ASSERT_TRUE(probe.waitForFinished(120000));
    ASSERT_EQ(probe.exitCode(), 0);
    const QList<QByteArray> f = probe.readAllStandardOutput().trimmed().split(' ');
    ASSERT_EQ(f.size(), 5);
    const long before = f[0].toLong(), peak = f[1].toLong();
    EXPECT_EQ(f[2] == "1", c.loaded);
    if (c.loaded) {
      EXPECT_EQ(f[3] + "x" + f[4], "416x416");
    }
    EXPECT_LT(peak - before, c.mostMb * 1024) << "peak " << peak / 1024 << " MB, before "
                                               << before / 1024 << " MB";
  }
}

}  // namespace
