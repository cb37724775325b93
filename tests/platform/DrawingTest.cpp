/*
 * Checks the drawing functions of the platform layer by looking at the pixels they leave behind.
 * Blits are compared with a slow per-pixel reference over seeded noise images, so a shifted,
 * missing or extra pixel shows as a difference. Tiling is in turn compared with repeated BitBlt
 * calls, so its result means something only while the blit tests hold. Circles, lines and boxes
 * are drawn on a plain image in one colour, and the set of pixels with that colour is then
 * measured. Picture loading runs against files written to a temporary folder and against built-in
 * resources.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <set>
#include <utility>

#include "Platform.h"

using platform::BitBlt;
using platform::RasterOp;

namespace {

// An RGB32 image whose every pixel differs, with a few bits set in each channel.
QImage Pattern(int w, int h, uint32_t seed) {
  QImage img(w, h, QImage::Format_RGB32);
  uint32_t v = seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Unsigned arithmetic wraps, so a seed gives the same image on each call; the tests rely on
      // this when they rebuild a pattern to compare with. The shift drops the low eight bits,
      // which repeat soonest in such a generator, and leaves 24 bits, so the alpha byte stays
      // 0xFF.
      v = v * 1664525u + 1013904223u;
      img.setPixel(x, y, 0xFF000000u | (v >> 8));
    }
  return img;
}

// The transfer pixel by pixel, as it is defined.
QImage ReferenceBlt(QImage dst, int x, int y, int w, int h, const QImage& src, int sx, int sy,
                    RasterOp op) {
  // A zero or negative size runs no iteration, so the expected result is then the unchanged
  // destination. The destination came in by value, so the caller's image keeps its pixels.
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const QPoint d(x + i, y + j);
      const QPoint s(sx + i, sy + j);
      // Clipping tests both ends of each pixel's move, which keeps source and destination in step.
      // With x = -10 and y = -5 the first pixel to land is i = 10, j = 5: source (10, 5) goes to
      // (0, 0), not source (0, 0).
      if (!dst.rect().contains(d) || !src.rect().contains(s)) continue;
      const QRgb a = dst.pixel(d);
      const QRgb b = src.pixel(s);
      const QRgb out = op == RasterOp::SrcCopy  ? b
                       : op == RasterOp::SrcAnd ? (a & b)
                                                : (a | b);
      dst.setPixel(d, out | 0xFF000000u);
    }
  return dst;
}

// Destination corner, size and source corner, in the order BitBlt takes them.
struct BltCase {
  int x, y, w, h, sx, sy;
};

}  // namespace

TEST(BitBltTest, EachOperationMatchesThePixelDefinitionWithClipping) {
  const QImage board = Pattern(60, 50, 1);
  const QImage sprite = Pattern(40, 40, 2);
  // The board is 60x50 and the sprite 40x40. Source (10, 20) leaves 30 columns and 20 rows, which
  // land on x 5 to 34 and y 5 to 24. Source (-8, -3) makes the first drawn pixel land at (13, 8),
  // since the clipped part still takes up room in the box.
  const BltCase cases[] = {
      {7, 7, 40, 40, 0, 0},      // inside
      {-45, -45, 40, 40, 0, 0},  // wholly above and left: nothing
      {-10, -5, 40, 40, 0, 0},   // partly above and left
      {30, 25, 40, 40, 0, 0},    // past the right and bottom edges
      {5, 5, 40, 40, 10, 20},    // source block runs past the sprite
      {5, 5, 40, 40, -8, -3},    // negative source position
      {0, 0, 0, 40, 0, 0},       // empty
      {0, 0, 40, -1, 0, 0},      // negative size
      {60, 0, 40, 40, 0, 0},     // just right of the board
  };
  for (const RasterOp op : {RasterOp::SrcCopy, RasterOp::SrcAnd, RasterOp::SrcPaint}) {
    for (const BltCase& c : cases) {
      // Each case starts from the untouched board, as the reference does, so results do not pile
      // up from one case to the next.
      QImage dst = board;
      BitBlt(dst, c.x, c.y, c.w, c.h, sprite, c.sx, c.sy, op);
      const QImage expected = ReferenceBlt(board, c.x, c.y, c.w, c.h, sprite, c.sx, c.sy, op);
      EXPECT_EQ(dst, expected) << "op " << static_cast<int>(op) << " at " << c.x << "," << c.y
                               << " from " << c.sx << "," << c.sy;
    }
  }
}

TEST(BitBltTest, BoxFarOutsideLeavesTheImageUntouched) {
  const QImage board = Pattern(416, 416, 3);
  QImage dst = board;
  // The box covers -45 to -6 on both axes, so it ends before the first row and column.
  BitBlt(dst, -45, -45, 40, 40, Pattern(40, 40, 4), 0, 0, RasterOp::SrcCopy);
  EXPECT_EQ(dst, board);
}

TEST(BitBltTest, MaskThenSpriteGivesSpriteOnBackground) {
  // The disc drawing: AND with a mask (black disc on white), then OR with a
  // sprite that is black outside the disc.
  const QRgb background = 0xFF123456u;
  QImage dst(4, 1, QImage::Format_RGB32);
  dst.fill(background);
  QImage mask(4, 1, QImage::Format_RGB32);
  QImage sprite(4, 1, QImage::Format_RGB32);
  for (int x = 0; x < 4; ++x) {
    const bool disc = x == 1 || x == 2;
    mask.setPixel(x, 0, disc ? 0xFF000000u : 0xFFFFFFFFu);
    sprite.setPixel(x, 0, disc ? 0xFFD6D7D6u : 0xFF000000u);
  }
  // The order matters. AND with white keeps the background and AND with black clears the disc; OR
  // then puts the sprite into the cleared pixels and adds nothing where it is black. Done the
  // other way round, the mask would blacken the disc just drawn.
  BitBlt(dst, 0, 0, 4, 1, mask, 0, 0, RasterOp::SrcAnd);
  BitBlt(dst, 0, 0, 4, 1, sprite, 0, 0, RasterOp::SrcPaint);
  EXPECT_EQ(dst.pixel(0, 0), background);
  EXPECT_EQ(dst.pixel(1, 0), 0xFFD6D7D6u);
  EXPECT_EQ(dst.pixel(2, 0), 0xFFD6D7D6u);
  EXPECT_EQ(dst.pixel(3, 0), background);
}

TEST(BitBltTest, OverlappingTransferWithinOneImageReadsTheOriginalPixels) {
  const QImage original = Pattern(30, 30, 5);
  // The shifts go both ways because a plain in-place copy fails in one direction only: moving down
  // by 2, a top-to-bottom copy overwrites rows it has yet to read, and moving up, a bottom-to-top
  // copy does. The shift (4, 0) overlaps within single rows.
  for (const QPoint shift : {QPoint(3, 2), QPoint(-3, -2), QPoint(4, 0), QPoint(0, -5)}) {
    QImage img = original;
    BitBlt(img, 5 + shift.x(), 5 + shift.y(), 20, 20, img, 5, 5, RasterOp::SrcCopy);
    EXPECT_EQ(img, ReferenceBlt(original, 5 + shift.x(), 5 + shift.y(), 20, 20, original, 5, 5,
                                RasterOp::SrcCopy));
  }
}

TEST(BitBltTest, SharedCopiesStayIndependent) {
  const QImage src = Pattern(10, 10, 6);
  QImage dst = src;  // shares the pixels until written
  BitBlt(dst, 0, 0, 10, 10, Pattern(10, 10, 7), 0, 0, RasterOp::SrcCopy);
  // Compared with a freshly built pattern, because another copy of src would share its pixels and
  // change along with them if the blit wrote into shared data.
  EXPECT_EQ(src, Pattern(10, 10, 6));
  EXPECT_EQ(dst, Pattern(10, 10, 7));
}

TEST(TileImageTest, EqualsOneCopyPerTileColumnByColumn) {
  // The sizes cover tiles that divide 416 exactly, tiles cut off at the edge (128 fits three times
  // with 32 left over) and a tile larger than the image.
  const QSize tiles[] = {{100, 60}, {1, 1}, {128, 128}, {97, 49}, {500, 450}, {416, 416}, {3, 416}};
  for (const QSize t : tiles) {
    const QImage tile = Pattern(t.width(), t.height(), 8);
    QImage expected = Pattern(416, 416, 9);
    // A pass that starts at 416 lies wholly outside and is clipped, so including the bound adds no
    // pixels.
    for (int x = 0; x <= 416; x += t.width())
      for (int y = 0; y <= 416; y += t.height())
        BitBlt(expected, x, y, t.width(), t.height(), tile, 0, 0, RasterOp::SrcCopy);
    // Both images start from the same noise, made with another seed than the tile, so a pixel that
    // tiling skips would show.
    QImage tiled = Pattern(416, 416, 9);
    platform::TileImage(tiled, tile);
    EXPECT_EQ(tiled, expected) << t.width() << "x" << t.height();
  }
}

TEST(TileImageTest, ConvertsOtherFormats) {
  QImage tile(2, 2, QImage::Format_ARGB32);
  tile.fill(0xFF00FF00u);
  // At 5x3 the image is no multiple of the 2x2 tile, so its last column and row come from cut
  // tiles.
  QImage dst = Pattern(5, 3, 10);
  platform::TileImage(dst, tile);
  EXPECT_EQ(dst.format(), QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(dst.pixel(x, y), 0xFF00FF00u);
}

namespace {

// Collects the positions whose value matches exactly, alpha included. An RGB32 image reports alpha
// 0xFF, so the colour passed in must be opaque. A set lets the callers look up mirrored points
// directly.
std::set<std::pair<int, int>> PixelsOf(const QImage& img, QRgb colour) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == colour) out.insert({x, y});
  return out;
}

}  // namespace

TEST(DrawCircleTest, RingSpansTheRadiusSymmetricallyOnePixelWide) {
  const QColor yellow = platform::Color(0xFFFF);
  for (const int r : {20, 18, 1}) {
    const int cx = 130;
    const int cy = 182;
    QImage img = platform::BlankImage(416, 416, Qt::black);
    platform::DrawCircle(img, cx, cy, r, yellow);
    const auto ring = PixelsOf(img, yellow.rgb());
    ASSERT_FALSE(ring.empty());
    // The start values lie beyond any coordinate in the 416x416 image, so the first ring pixel
    // replaces them all.
    int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
    for (const auto& [x, y] : ring) {
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
      const int dx = x - cx;
      const int dy = y - cy;
      // Symmetric in both axes and the diagonal.
      EXPECT_TRUE(ring.count({cx - dx, y}) && ring.count({x, cy - dy}) &&
                  ring.count({cx + dy, cy + dx}))
          << "r " << r << " at " << dx << "," << dy;
      // On the circle, to within a pixel.
      const double dist = std::sqrt(double(dx * dx + dy * dy));
      // The strict bound still matters at radius 1: a diagonal neighbour is about 0.41 off and
      // would pass, while the centre is off by exactly 1 and fails.
      EXPECT_LT(std::abs(dist - r), 1.0) << "r " << r << " at " << dx << "," << dy;
    }
    EXPECT_EQ(minX, cx - r);
    EXPECT_EQ(maxX, cx + r);
    EXPECT_EQ(minY, cy - r);
    EXPECT_EQ(maxY, cy + r);
    // Thin: on each row through the middle exactly two pixels, left and right.
    for (int y = cy - r / 2; y <= cy + r / 2; ++y) {
      // Only rows within half the radius are counted, as nearer the top and bottom the arc
      // flattens and puts several neighbouring pixels on one row. For radius 1 the integer
      // division leaves just the centre row.
      int n = 0;
      for (int x = cx - r; x <= cx + r; ++x) n += ring.count({x, y}) ? 1 : 0;
      EXPECT_EQ(n, 2) << "r " << r << " row " << y - cy;
    }
  }
}

TEST(DrawCircleTest, OutsideTheImageIsClipped) {
  QImage img = platform::BlankImage(416, 416, Qt::black);
  const QImage before = img;
  // This circle spans -44 to -8 on both axes and touches no pixel; the next one is centred on the
  // corner, so a quarter of it remains.
  platform::DrawCircle(img, -26, -26, 18, Qt::yellow);
  EXPECT_EQ(img, before);
  platform::DrawCircle(img, 0, 0, 20, Qt::yellow);
  EXPECT_EQ(img.pixel(20, 0), QColor(Qt::yellow).rgb());
  EXPECT_EQ(img.pixel(0, 20), QColor(Qt::yellow).rgb());
}

TEST(DrawLineTest, DrawsBothEndPointsOnePixelPerStep) {
  struct LineCase {
    int x1, y1, x2, y2;
  };
  const LineCase lines[] = {{175, 234, 189, 234}, {182, 227, 182, 241}, {10, 10, 30, 17},
                            {30, 17, 10, 10},     {5, 40, 12, 2},       {3, 3, 3, 3}};
  for (const LineCase& l : lines) {
    QImage img = platform::BlankImage(416, 416, Qt::black);
    platform::DrawLine(img, l.x1, l.y1, l.x2, l.y2, Qt::red);
    const auto px = PixelsOf(img, QColor(Qt::red).rgb());
    EXPECT_TRUE(px.count({l.x1, l.y1}) && px.count({l.x2, l.y2}));
    // One pixel per step along the longer axis, both ends included: (10, 10) to (30, 17) gives
    // max(20, 7) + 1 = 21, and a line from a point to itself gives 1.
    const size_t steps = std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1)) + 1;
    EXPECT_EQ(px.size(), steps) << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
  }
}

TEST(DrawLineTest, ClipsLinesPartlyOrWhollyOutside) {
  QImage img = platform::BlankImage(416, 416, Qt::black);
  const QImage before = img;
  platform::DrawLine(img, 1, -1, 416, -1, Qt::white);  // the grid line above the board
  platform::DrawLine(img, 417, 1, 417, 416, Qt::white);
  EXPECT_EQ(img, before);
  platform::DrawLine(img, 1, 415, 416, 415, Qt::white);
  // The line asks for x 1 to 416 but the last column is 415, which leaves 415 pixels.
  EXPECT_EQ(PixelsOf(img, QColor(Qt::white).rgb()).size(), 415u);
  platform::DrawLine(img, -10, 20, 20, 20, Qt::green);
  // Columns -10 to -1 are cut off, leaving 0 to 20.
  EXPECT_EQ(PixelsOf(img, QColor(Qt::green).rgb()).size(), 21u);
}

TEST(FillBoxTest, FillsInclusiveCornersInEitherOrderAndClips) {
  QImage img = platform::BlankImage(10, 10, Qt::black);
  platform::FillBox(img, 5, 6, 2, 3, Qt::blue);
  const auto px = PixelsOf(img, QColor(Qt::blue).rgb());
  // The corners are given bottom right first and both belong to the box: x 2 to 5 and y 3 to 6,
  // four each way.
  EXPECT_EQ(px.size(), 4u * 4u);
  EXPECT_TRUE(px.count({2, 3}) && px.count({5, 6}));
  platform::FillBox(img, -5, -5, 100, 100, Qt::green);
  EXPECT_EQ(PixelsOf(img, QColor(Qt::green).rgb()).size(), 100u);
}

TEST(BlankImageTest, HasSizeFormatAndColour) {
  const QImage img = platform::BlankImage(97, 49, platform::Color(0x80000005u));
  EXPECT_EQ(img.size(), QSize(97, 49));
  EXPECT_EQ(img.format(), QImage::Format_RGB32);
  EXPECT_EQ(img.pixel(96, 48), platform::Color(0x80000005u).rgb());
}

TEST(LoadPictureTest, ReadsPictureFilesAsRgb32AndLeavesOutputOnFailure) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QImage picture = Pattern(100, 60, 11);
  const QString bmp = dir.filePath("tile.BMP");
  ASSERT_TRUE(picture.save(bmp, "BMP"));
  QImage out;
  ASSERT_TRUE(platform::LoadPicture(bmp, out, QSize(416, 416)));
  EXPECT_EQ(out.format(), QImage::Format_RGB32);
  // The 100x60 picture comes back at its own size, although 416x416 is passed in.
  EXPECT_EQ(out, picture);

  QImage transparent(2, 1, QImage::Format_ARGB32);
  transparent.setPixel(0, 0, 0x00000000u);
  transparent.setPixel(1, 0, 0xFFFF0000u);
  const QString png = dir.filePath("clear.png");
  ASSERT_TRUE(transparent.save(png, "PNG"));
  ASSERT_TRUE(platform::LoadPicture(png, out, QSize(416, 416)));
  // The fully transparent pixel holds black in its colour channels, so this tells a filled-in
  // backdrop colour from alpha that was merely dropped.
  EXPECT_EQ(out.pixel(0, 0), platform::Color(0x80000005u).rgb());
  EXPECT_EQ(out.pixel(1, 0), 0xFFFF0000u);

  QFile text(dir.filePath("notes.gif"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();
  // Keeps the two-pixel picture of the last successful load, so a failed load that clears or
  // replaces the output is noticed.
  const QImage kept = out;
  for (const QString& bad : {dir.filePath("missing.bmp"), text.fileName(), QString()}) {
    EXPECT_FALSE(platform::LoadPicture(bad, out, QSize(416, 416))) << bad.toStdString();
    EXPECT_EQ(out, kept);
  }
}

TEST(ResourceImageTest, OpaquePicturesAreRgb32AndButtonArtKeepsItsTransparency) {
  const QImage mask = platform::ResourceImage(":/pictures/mask.png");
  EXPECT_EQ(mask.size(), QSize(40, 40));
  EXPECT_EQ(mask.format(), QImage::Format_RGB32);
  const QImage icon = platform::ResourceImage(":/icons/app16.png");
  EXPECT_EQ(icon.size(), QSize(16, 16));
  EXPECT_TRUE(icon.hasAlphaChannel());
  EXPECT_TRUE(platform::ResourceImage(":/pictures/none.png").isNull());

  // A transparent source is drawn by its colour channels.
  QImage clear(1, 1, QImage::Format_ARGB32_Premultiplied);
  clear.fill(0xFF00FF00u);
  QImage dst = platform::BlankImage(1, 1, Qt::black);
  BitBlt(dst, 0, 0, 1, 1, clear, 0, 0, RasterOp::SrcCopy);
  EXPECT_EQ(dst.pixel(0, 0), 0xFF00FF00u);
}
