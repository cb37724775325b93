// The Background command end to end, and the board painted with a user picture.
#include <QDir>
#include <QFrame>
#include <QImageReader>
#include <QImageWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

#include "PictureSamples.h"
#include "WatchedFifo.h"
#include "WindowsTestSupport.h"
#include "frmSkin.h"
#include "modAI.h"

namespace windowstest {
namespace {

// A picture whose every pixel differs from its neighbours.
QImage Pattern(int w, int h, int seed = 0) {
  // The seed shifts red and green but not blue, so two patterns whose seeds differ by less than
  // 256 differ at each shared coordinate. With seed 0, pixel (20, 20) has red 740 & 255 = 228,
  // green 1060 & 255 = 36 and blue 0.
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb((x * 37 + seed) & 255, (y * 53 + seed) & 255, (x ^ y) & 255));
  return image;
}

// A spot of square (1, 1), empty in the starting position, clear of grid lines.
constexpr int kSpotX = 20, kSpotY = 20;

class ChangeSkinTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    // A fatal failure in SetUp makes googletest skip the test body, so no test writes pictures
    // into a folder that was never made.
    ASSERT_TRUE(folder.isValid());
    MainWindow().FrameBoard();
  }
  QString WritePicture(const QString& name, const QImage& image) {
    const QString path = folder.filePath(name);
    // BMP keeps the pixels exactly, which the later comparisons with the loaded picture need. An
    // existing file of that name is overwritten.
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
  }
  void AnswerFileDialog(const QString& path) {
    // The path is captured by value because the hook runs after this function has returned.
    platform::SetFileDialogHook([path](platform::CommonDialog& dialog, bool) {
      dialog.FileName = path;
      return 0;
    });
  }
  // A reference to the window's own image, so Spoil changes what the window holds and later reads
  // see the repaint.
  QImage& Board() { return MainWindow().picBoard->image(); }
  // Scribbles over the board and the offers so that a repaint shows.
  void Spoil() {
    Board().fill(qRgb(255, 0, 255));
    for (auto& column : MainWindow().Pointers)
      for (auto& square : column) square = 0;
  }
  void ExpectMovesOffered() {
    const modAI::MoveList moves = modAI::GetMoveList(modAI::CurrentBoard);
    // With an empty list the loop below would check nothing and pass.
    ASSERT_GT(moves.Count, 0);
    // Entries count from 1. Only missing offers are caught here, not squares offered without being
    // legal.
    for (int i = 1; i <= moves.Count; ++i)
      EXPECT_NE(MainWindow().Pointers[moves.Moves[i].Col][moves.Moves[i].Row], 0)
          << moves.Moves[i].Col << "," << moves.Moves[i].Row;
  }

  QTemporaryDir folder;
};

TEST_F(ChangeSkinTest, PreviewChoiceIsPaintedAtOnce) {
  modEffects::CurrentSkin = modEffects::SkinGreen;
  Spoil();
  // The answer is set up first because the chooser opens inside btnSkin_Click.
  AnswerNextModal<frmSkin>([](frmSkin& chooser) { Click(chooser.btnCyan); });
  MainWindow().btnSkin_Click();
  EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinCyan);
  EXPECT_EQ(Board().pixel(kSpotX, kSpotY), platform::Color(0x808000).rgb());
  ExpectMovesOffered();
}

TEST_F(ChangeSkinTest, ChosenPictureIsLoadedAndTiled) {
  const QImage picture = Pattern(100, 60);
  const QString path = WritePicture(QStringLiteral("tile.bmp"), picture);
  AnswerFileDialog(path);
  AnswerNextModal<frmSkin>([](frmSkin& chooser) { Click(chooser.btnOther); });
  MainWindow().btnSkin_Click();
  EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinPicture);
  EXPECT_EQ(modEffects::SkinFileName, path);
  EXPECT_EQ(MainWindow().picOther, picture);
  // The spot lies inside the first 100 x 60 tile, so its coordinates need no wrapping.
  EXPECT_EQ(Board().pixel(kSpotX, kSpotY), picture.pixel(kSpotX, kSpotY));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ChangeSkinTest, PictureThatCannotBeLoadedKeepsTheOldOneSilently) {
  const QImage held = Pattern(3, 5, 7);
  MainWindow().picOther = held;
  const QString notAPicture = folder.filePath(QStringLiteral("notes.bmp"));
  {
    QFile file(notAPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
  }
  // Names that are no regular file are not read, and a FIFO is not even opened.
  WatchedFifo fifo(folder.filePath(QStringLiteral("fifo.bmp")));
  ASSERT_TRUE(fifo.made());
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.gif")));
  // A GIF of a few bytes whose decoding would take 1 GB is refused unread.
  const QString bomb = folder.filePath(QStringLiteral("bomb.gif"));
  {
    QFile file(bomb);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(samples::Gif(QSize(16384, 16384), QSize(1, 1), [](int, int) { return 0; }));
  }
  for (const QString& path :
       {notAPicture, folder.filePath(QStringLiteral("gone.gif")), fifo.path(),
        QStringLiteral("/dev/zero"), folder.filePath(QStringLiteral("folder.gif")), bomb}) {
    SCOPED_TRACE(path.toStdString());
    AnswerFileDialog(path);
    AnswerNextModal<frmSkin>([](frmSkin& chooser) { Click(chooser.btnOther); });
    Spoil();
    MainWindow().btnSkin_Click();
    EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinPicture);
    EXPECT_EQ(modEffects::SkinFileName, path);
    EXPECT_EQ(MainWindow().picOther, held);
    EXPECT_EQ(Board().pixel(kSpotX, kSpotY), held.pixel(kSpotX % 3, kSpotY % 5));
    EXPECT_TRUE(messages.empty());
  }
  EXPECT_FALSE(fifo.OpenedForReading());
}

TEST_F(ChangeSkinTest, CloseBoxKeepsTheBackgroundButRepaintsAndReoffers) {
  modEffects::CurrentSkin = modEffects::SkinGreen;
  Spoil();
  AnswerNextModal<frmSkin>([](frmSkin& chooser) { chooser.close(); });
  MainWindow().btnSkin_Click();
  EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinGreen);
  EXPECT_EQ(Board().pixel(kSpotX, kSpotY), platform::Color(0x8000).rgb());
  ExpectMovesOffered();
}

TEST_F(ChangeSkinTest, CloseBoxReadsThePictureFileAgain) {
  const QString path = WritePicture(QStringLiteral("again.bmp"), Pattern(40, 30, 1));
  modEffects::CurrentSkin = modEffects::SkinPicture;
  modEffects::SkinFileName = path;
  // Differs from both versions of the file, so only a fresh read can give the expected picture.
  MainWindow().picOther = Pattern(8, 8, 2);
  // The file changed since it was loaded.
  const QImage now = Pattern(50, 20, 3);
  WritePicture(QStringLiteral("again.bmp"), now);
  AnswerNextModal<frmSkin>([](frmSkin& chooser) { chooser.close(); });
  MainWindow().btnSkin_Click();
  EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinPicture);
  EXPECT_EQ(MainWindow().picOther, now);
  // Spot (20, 20) wraps to pixel (20, 0) of the 50 x 20 picture.
  EXPECT_EQ(Board().pixel(kSpotX, kSpotY), now.pixel(kSpotX % 50, kSpotY % 20));
}

// The user's picture covers the board tile by tile from the top left, at its
// own size, the last column and row cut at the edge.
TEST_F(ChangeSkinTest, PictureBackgroundEqualsTheTileByTileResult) {
  // In turn: tiles cut at both edges (416 = 4 * 100 + 16 across, 6 * 60 + 56 down), a single
  // pixel, a picture larger than the board, and one row exactly as wide as the board.
  for (const QSize size : {QSize(100, 60), QSize(1, 1), QSize(500, 450), QSize(416, 1)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    const QImage picture = Pattern(size.width(), size.height(), size.width());
    MainWindow().picOther = picture;
    modEffects::CurrentSkin = modEffects::SkinPicture;
    Spoil();
    MainWindow().PaintSkin();
    const QImage& board = Board();
    // Fatal, because the loops below read pixels up to (415, 415).
    ASSERT_EQ(board.size(), QSize(416, 416));
    // Mismatches are counted so that a bad paint gives one failure, not up to 173,056.
    int wrong = 0;
    for (int y = 0; y < 416; ++y)
      for (int x = 0; x < 416; ++x)
        wrong += board.pixel(x, y) != picture.pixel(x % size.width(), y % size.height());
    EXPECT_EQ(wrong, 0);
  }
}

// The board shows a picture from a file pixel for pixel as it showed the whole
// picture decoded, tiled at its own size; only the part the board can show is
// held: all of a smaller picture, the top-left 416 x 416 of a larger one.
TEST_F(ChangeSkinTest, PictureFromAFileIsDrawnAsTheWholePictureWas) {
  using Writer = std::function<bool(const QString&, const QImage&)>;
  const auto save = [](const char* format) -> Writer {
    return [format](const QString& path, const QImage& image) { return image.save(path, format); };
  };
  const Writer progressive = [](const QString& path, const QImage& image) {
    QImageWriter writer(path, "jpeg");
    writer.setProgressiveScanWrite(true);
    return writer.write(image);
  };
  const std::pair<const char*, Writer> kinds[] = {
      {"jpeg", save("JPEG")}, {"progressive jpeg", progressive}, {"png", save("PNG")},
      {"bmp", save("BMP")}};
  for (const auto& [kind, write] : kinds)
    for (const QSize size : {QSize(100, 60), QSize(7, 417), QSize(416, 416), QSize(417, 416),
                             QSize(999, 3), QSize(1201, 833)}) {
      SCOPED_TRACE(testing::Message() << kind << " " << size.width() << "x" << size.height());
      const QString path = folder.filePath(QStringLiteral("picture"));
      ASSERT_TRUE(write(path, Pattern(size.width(), size.height(), size.height())));
      const QImage whole = QImageReader(path).read().convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(whole.size(), size);
      AnswerFileDialog(path);
      AnswerNextModal<frmSkin>([](frmSkin& chooser) { Click(chooser.btnOther); });
      Spoil();
      MainWindow().btnSkin_Click();
      EXPECT_EQ(MainWindow().picOther.size(), size.boundedTo(QSize(416, 416)));
      // The board is repainted with grid and discs over the background; the
      // background alone is compared.
      MainWindow().PaintSkin();
      const QImage& board = Board();
      int wrong = 0;
      for (int y = 0; y < 416; ++y)
        for (int x = 0; x < 416; ++x)
          wrong += board.pixel(x, y) != whole.pixel(x % size.width(), y % size.height());
      EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace windowstest
