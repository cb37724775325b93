// Picture files from the user: names that are not regular files, large
// pictures and pictures that only claim to be huge.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform.h"
#include "WatchedFifo.h"

namespace {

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

quint32 Crc32(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= uchar(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void AppendChunk(QByteArray& png, const char* type, const QByteArray& data) {
  uchar length[4];
  qToBigEndian<quint32>(quint32(data.size()), length);
  png.append(reinterpret_cast<const char*>(length), 4);
  const QByteArray body = QByteArray(type, 4) + data;
  png.append(body);
  uchar crc[4];
  qToBigEndian<quint32>(Crc32(body), crc);
  png.append(reinterpret_cast<const char*>(crc), 4);
}

// An 8-bit RGB PNG that declares the given size and holds the data of its
// first two rows only.
QByteArray PngBomb(quint32 width, quint32 height) {
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray ihdr(13, '\0');
  qToBigEndian<quint32>(width, ihdr.data());
  qToBigEndian<quint32>(height, ihdr.data() + 4);
  ihdr[8] = 8;  // bits per channel
  ihdr[9] = 2;  // RGB
  AppendChunk(png, "IHDR", ihdr);
  const QByteArray rows(2 * (1 + 3 * qsizetype(width)), '\0');
  AppendChunk(png, "IDAT", qCompress(rows).mid(4));  // the zlib stream without Qt's length
  return png;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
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
    EXPECT_FALSE(platform::LoadPicture(path, out));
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
    EXPECT_TRUE(platform::LoadPicture(path, out));
    EXPECT_EQ(out, picture);
  }
}

// A camera photo of 8000 x 8000 is over Qt's default allocation limit.
TEST(PictureFileTest, LargePictureLoadsAtItsOwnSize) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("photo.jpg");
  {
    QImage photo(8000, 8000, QImage::Format_RGB32);
    photo.fill(qRgb(200, 40, 40));
    for (int y = 7000; y < 8000; ++y)
      for (int x = 7000; x < 8000; ++x) photo.setPixel(x, y, qRgb(40, 40, 200));
    ASSERT_TRUE(photo.save(path, "JPEG", 90));
  }
  QImage out;
  ASSERT_TRUE(platform::LoadPicture(path, out));
  EXPECT_EQ(out.size(), QSize(8000, 8000));
  EXPECT_EQ(out.format(), QImage::Format_RGB32);
  const QColor top = out.pixelColor(100, 100);
  const QColor corner = out.pixelColor(7900, 7900);
  EXPECT_GT(top.red(), 180);
  EXPECT_LT(top.blue(), 60);
  EXPECT_GT(corner.blue(), 180);
  EXPECT_LT(corner.red(), 60);
}

// Pictures up to 16384 pixels a side are taken, and a larger one is refused
// however little memory it needs.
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
    EXPECT_EQ(platform::LoadPicture(path, out), c.taken);
    EXPECT_EQ(out, c.taken ? picture : kept);
  }
  // A 16384 x 16384 picture in RGB32 needs 1 GiB: Qt's own limit lets it by.
  EXPECT_GE(QImageReader::allocationLimit(), 1024);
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
  EXPECT_FALSE(platform::LoadPicture(path, out));
  EXPECT_EQ(out, kept);
  EXPECT_EQ(QtMessages::texts(), std::vector<std::string>());
}

}  // namespace
