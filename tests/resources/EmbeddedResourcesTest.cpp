// The embedded sounds and pictures: formats, sizes and the disc outline that
// the sprites and their mask share.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform.h"

namespace {

QByteArray ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

uint32_t U32(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

uint16_t U16(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
  return uint16_t(p[0] | (p[1] << 8));
}

struct Chunk {
  std::string id;
  qsizetype offset;  // of the chunk's data
  uint32_t size;
};

// The chunks after the RIFF/WAVE header, each checked to lie inside the file
// with its pad byte; fails the test when the walk does not end at the end.
std::vector<Chunk> WalkChunks(const QByteArray& bytes) {
  std::vector<Chunk> chunks;
  qsizetype at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = U32(bytes, at + 4);
    chunks.push_back({bytes.mid(at, 4).toStdString(), at + 8, size});
    at += 8 + qsizetype(size) + qsizetype(size & 1);
  }
  EXPECT_EQ(at, bytes.size()) << "chunks (and their padding) must fill the file exactly";
  return chunks;
}

struct SoundCase {
  const char* name;
  uint32_t rate;
  uint16_t bits;
  uint32_t samples;
  bool trailingChunk;
};

const SoundCase kSounds[] = {
    {"SLIDE", 44100, 16, 17369, true}, {"DOWN", 11025, 8, 543, true},
    {"CLAP", 11025, 8, 30720, false},  {"LAUGH", 11025, 8, 14241, false},
    {"GONG", 8000, 8, 24026, true},
};

TEST(EmbeddedSounds, AreMonoPcmWavesOfTheirFormatAndLength) {
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = ReadResource(QStringLiteral(":/sounds/%1.wav").arg(c.name));
    ASSERT_GE(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), "RIFF");
    EXPECT_EQ(U32(bytes, 4), uint32_t(bytes.size() - 8));
    EXPECT_EQ(bytes.mid(8, 4), "WAVE");

    const std::vector<Chunk> chunks = WalkChunks(bytes);
    ASSERT_GE(chunks.size(), 2u);
    const Chunk& fmt = chunks[0];
    const Chunk& data = chunks[1];
    ASSERT_EQ(fmt.id, "fmt ");
    ASSERT_EQ(fmt.size, 16u);
    ASSERT_EQ(data.id, "data");
    EXPECT_EQ(U16(bytes, fmt.offset), 1) << "PCM";
    EXPECT_EQ(U16(bytes, fmt.offset + 2), 1) << "mono";
    EXPECT_EQ(U32(bytes, fmt.offset + 4), c.rate);
    EXPECT_EQ(U32(bytes, fmt.offset + 8), c.rate * c.bits / 8) << "bytes per second";
    EXPECT_EQ(U16(bytes, fmt.offset + 12), c.bits / 8) << "block align";
    EXPECT_EQ(U16(bytes, fmt.offset + 14), c.bits);
    EXPECT_EQ(data.size, c.samples * c.bits / 8);
    EXPECT_EQ(chunks.size() - 2, c.trailingChunk ? 1u : 0u) << "chunks after the data";

    // Audible and not clipped: the peak lies between half and full scale.
    int peak = 0;
    const int rail = c.bits == 8 ? 128 : 32768;
    for (uint32_t i = 0; i < c.samples; ++i) {
      const int v = c.bits == 8 ? int(uint8_t(bytes[data.offset + i])) - 128
                                : int(int16_t(U16(bytes, data.offset + 2 * qsizetype(i))));
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, rail / 2);
    EXPECT_LT(peak, rail - 1);
  }
}

struct PictureCase {
  const char* path;
  int width;
  int height;
};

const PictureCase kPictures[] = {
    {":/pictures/white.png", 40, 40},       {":/pictures/black.png", 40, 40},
    {":/pictures/mask.png", 40, 40},        {":/pictures/marble.png", 128, 128},
    {":/pictures/water.png", 128, 128},     {":/pictures/about_discs.png", 32, 32},
    {":/pictures/banner.png", 309, 91},     {":/icons/app16.png", 16, 16},
    {":/icons/app32.png", 32, 32},          {":/icons/app48.png", 48, 48},
    {":/buttons/new.png", 16, 16},          {":/buttons/stop.png", 16, 16},
    {":/buttons/load.png", 16, 16},         {":/buttons/save.png", 16, 16},
    {":/buttons/hint.png", 16, 16},         {":/buttons/help.png", 16, 16},
    {":/buttons/skin.png", 15, 14},         {":/buttons/sound.png", 16, 16},
    {":/buttons/nosound.png", 16, 16},      {":/buttons/undo.png", 16, 16},
    {":/buttons/redo.png", 16, 16},
};

TEST(EmbeddedPictures, LoadAtTheirSizes) {
  for (const PictureCase& c : kPictures) {
    const QImage image(QString::fromLatin1(c.path));
    EXPECT_FALSE(image.isNull()) << c.path;
    EXPECT_EQ(image.width(), c.width) << c.path;
    EXPECT_EQ(image.height(), c.height) << c.path;
  }
}

TEST(EmbeddedPictures, SpritesAreBlackExactlyWhereTheMaskIsWhite) {
  const QImage mask = QImage(":/pictures/mask.png").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(mask.size(), QSize(40, 40));
  const QRgb black = qRgb(0, 0, 0);
  const QRgb white = qRgb(255, 255, 255);
  // One disc of diameter 40 touching all four edges, corners outside it.
  for (const QPoint p : {QPoint(19, 0), QPoint(0, 19), QPoint(39, 20), QPoint(20, 39)})
    EXPECT_EQ(mask.pixel(p), black) << p.x() << "," << p.y();
  for (const QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39)})
    EXPECT_EQ(mask.pixel(p), white) << p.x() << "," << p.y();

  for (const char* path : {":/pictures/white.png", ":/pictures/black.png"}) {
    const QImage sprite = QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(sprite.size(), mask.size()) << path;
    int mismatches = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const QRgb m = mask.pixel(x, y);
        ASSERT_TRUE(m == black || m == white) << "mask pixel " << x << "," << y;
        if ((sprite.pixel(x, y) == black) != (m == white)) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0) << path;
  }
}

// How far the tile's pixels lie in brightness from the colour c, the share
// closest to it first: the brightness difference that only that share of the
// tile's pixels falls below.
int BrightnessGap(const QImage& tile, const QColor& c, double share) {
  std::vector<int> gaps;
  for (int y = 0; y < tile.height(); ++y)
    for (int x = 0; x < tile.width(); ++x)
      gaps.push_back(std::abs(qGray(tile.pixel(x, y)) - qGray(c.rgb())));
  std::sort(gaps.begin(), gaps.end());
  return gaps[size_t(share * double(gaps.size() - 1))];
}

// The legal-move ring, a 1-pixel outline in the button-face colour, stands out
// on every part of the marble tile at least as clearly as on the water tile.
TEST(EmbeddedPictures, RingsStandOutOnMarbleAsOnWater) {
  const QColor ring = platform::Color(0x8000000Fu);
  const QImage marble = platform::ResourceImage(":/pictures/marble.png");
  const QImage water = platform::ResourceImage(":/pictures/water.png");
  ASSERT_FALSE(marble.isNull());
  ASSERT_FALSE(water.isNull());
  for (const double share : {0.0, 0.01, 0.05}) {
    SCOPED_TRACE(share);
    EXPECT_GE(BrightnessGap(marble, ring, share), BrightnessGap(water, ring, share));
  }
}

}  // namespace
