// The board picture: geometry of squares, discs, cross, rings, marks and the
// backgrounds.
#include "MainWindowFixture.h"

namespace mainwindow_test {
namespace {

using BoardViewTest = MainWindowTest;

// Drops the alpha byte, because QColor::rgb() returns it as FF while the values this file compares
// with Pixel() have it as zero.
QRgb Rgb(uint32_t colour) { return platform::Color(colour).rgb() & 0xFFFFFF; }

// A square's disc box is 40 pixels wide and starts at 7 + 52 * (n - 1). Square 1 therefore begins
// at 7 and square 8 at 7 + 364 = 371, the two offsets used in the pixel loop.
TEST_F(BoardViewTest, SquaresAreFiftyTwoPixelsAndDiscsSitInTheirBoxes) {
  Open();
  EXPECT_EQ(window->SquareWidth, 52.0f);
  EXPECT_EQ(window->SquareHeight, 52);
  // Square (1, 1) holding a White disc: its box is x 7..46, y 7..46.
  modAI::CurrentBoard.Cells[1][1] = 'X';
  modAI::CurrentBoard.Cells[8][8] = 'O';
  window->PaintBoard();
  const QImage& board = window->picBoard->image();
  const QImage& mask = window->picMask;
  const QImage& white = window->picWhite;
  const QImage& black = window->picBlack;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // A zero mask pixel marks the disc. The alpha byte has to be cut off first, or an opaque
      // black pixel would not compare equal to 0.
      const bool inDisc = (mask.pixel(x, y) & 0xFFFFFF) == 0;
      if (inDisc) {
        ASSERT_EQ(board.pixel(7 + x, 7 + y), white.pixel(x, y)) << x << "," << y;
        ASSERT_EQ(board.pixel(371 + x, 371 + y), black.pixel(x, y)) << x << "," << y;
      }
    }
  EXPECT_EQ(Pixel(6, 26), Green);   // left of the box
  EXPECT_EQ(Pixel(47, 26), Green);  // right of the box
  EXPECT_NE(Pixel(7, 26), Green);
  EXPECT_NE(Pixel(46, 26), Green);
  EXPECT_EQ(Pixel(8, 8), Green);  // a corner of the box, outside the disc
}

// Each inner line is three pixels wide around a multiple of 52: highlight at 52k - 1, light at
// 52k, shadow at 52k + 1. For k = 1 that is 51, 52, 53 and for k = 2 it is 103, 104, 105. The
// board is 8 * 52 = 416 pixels wide, so the edges show just the part of the triple that falls
// inside 0 to 415.
TEST_F(BoardViewTest, GridLinesAreHighlightLightAndShadow) {
  Open();
  EXPECT_EQ(Pixel(20, 51), Rgb(0x80000014));
  EXPECT_EQ(Pixel(20, 52), Rgb(0x80000016));
  EXPECT_EQ(Pixel(20, 53), Rgb(0x80000015));
  EXPECT_EQ(Pixel(103, 20), Rgb(0x80000014));
  EXPECT_EQ(Pixel(104, 20), Rgb(0x80000016));
  EXPECT_EQ(Pixel(105, 20), Rgb(0x80000015));
  // Edges: light at 0, dark shadow at 1, highlight at 415.
  EXPECT_EQ(Pixel(20, 0), Rgb(0x80000016));
  EXPECT_EQ(Pixel(20, 1), Rgb(0x80000015));
  EXPECT_EQ(Pixel(20, 415), Rgb(0x80000014));
  EXPECT_EQ(Pixel(415, 20), Rgb(0x80000014));
}

TEST_F(BoardViewTest, CrossOfSquareFourFiveAndRingRadii) {
  Open();
  modAI::CurrentBoard.LastCol = 4;
  modAI::CurrentBoard.LastRow = 5;
  window->PaintBoard();
  window->DrawCross();
  // The centre of a square is 26 + 52 * (n - 1), so column 4 gives 182 and row 5 gives 234. The
  // arms reach 7 pixels to both sides, and the four checks after the loops prove that they stop
  // there.
  for (int x = 175; x <= 189; ++x) EXPECT_EQ(Pixel(x, 234), Red) << x;
  for (int y = 227; y <= 241; ++y) EXPECT_EQ(Pixel(182, y), Red) << y;
  EXPECT_NE(Pixel(174, 234), Red);
  EXPECT_NE(Pixel(190, 234), Red);
  EXPECT_NE(Pixel(182, 226), Red);
  EXPECT_NE(Pixel(182, 242), Red);

  // No last move: nothing on the board changes.
  window->PaintBoard();
  // Column and row 0 stand for no last move. They are set after the repaint, so the picture copied
  // next differs from the later one only by what DrawCross adds.
  modAI::CurrentBoard.LastCol = 0;
  modAI::CurrentBoard.LastRow = 0;
  const QImage clean = window->picBoard->image();
  window->DrawCross();
  EXPECT_EQ(window->picBoard->image(), clean);

  window->DrawCircle(2, 7);
  EXPECT_TRUE(RingAt(2, 7, 20, RingColour()));
  // The check one pixel further in pins the radius: a filled or thicker ring could pass the check
  // at 20 alone.
  EXPECT_FALSE(RingAt(2, 7, 19, RingColour()));
}

// Showing a mark must save the patch under it before drawing the ring, and hiding puts that patch
// back. If the order were reversed, the saved patch would already contain the ring and hiding
// would leave it on the board.
TEST_F(BoardViewTest, MarkRestoresTheExactPatch) {
  Open();
  window->DrawCross();
  const QImage before = window->picBoard->image();
  window->ShowThink(3, 4);
  EXPECT_TRUE(RingAt(3, 4, 18, Yellow));
  // Square (3, 4) has its centre at x 26 + 104 = 130 and y 26 + 156 = 182, so this is the
  // rightmost point of the ring of radius 18.
  EXPECT_EQ(Pixel(130 + 18, 182), Yellow);
  // The slot holds the box x 111..150, y 163..202 as it was.
  EXPECT_EQ(window->picTemp, before.copy(111, 163, 40, 40));
  EXPECT_TRUE(RingAt(3, 4, 20, RingColour()));  // the legal-move ring stays
  window->UnShowThink(3, 4);
  EXPECT_EQ(window->picBoard->image(), before);

  window->ShowBest(3, 4);
  EXPECT_TRUE(RingAt(3, 4, 18, Red));
  window->UnShowBest(3, 4);
  EXPECT_EQ(window->picBoard->image(), before);
  // At least one refresh is expected for each of the four show and hide calls, so that a mark
  // becomes visible while a search is still running.
  EXPECT_GE(Count("refresh"), 4);
}

TEST_F(BoardViewTest, UnShowBeforeAnyShowPutsTheMenuColourBox) {
  Open();
  // Hiding does not check that a mark was shown. It pastes the 40 by 40 patch as it stands, which
  // covers 7 to 46 and leaves pixel 47 alone.
  window->UnShowBest(1, 1);
  EXPECT_EQ(Pixel(7, 7), Rgb(0x80000004));
  EXPECT_EQ(Pixel(46, 46), Rgb(0x80000004));
  EXPECT_EQ(Pixel(47, 47), Green);
}

TEST_F(BoardViewTest, MarksAtColumnZeroChangeNothing) {
  Open();
  const QImage before = window->picBoard->image();
  // By the box formula column 0 would start at 7 - 52 = -45 and end at -6, wholly outside the
  // picture.
  window->ShowThink(0, 0);
  window->UnShowThink(0, 0);
  window->DrawPiece(0, 0);
  EXPECT_EQ(window->picBoard->image(), before);
}

TEST_F(BoardViewTest, PieceOnAnEmptyCellLeavesABlackDisc) {
  Open();
  // DrawPiece does not skip an empty cell but blackens the disc area, so a caller that wants the
  // square left as it is must test the cell first.
  window->DrawPiece(1, 1);
  EXPECT_EQ(SquareColour(1, 1), 0u);
}

TEST_F(BoardViewTest, TiledBackgroundsCoverTheBoard) {
  Open();
  struct Case {
    uint8_t skin;
    const QImage* tile;
  };
  const Case cases[] = {{modEffects::SkinMarble, &window->picMarble},
                        {modEffects::SkinWater, &window->picWater}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.skin));
    modEffects::CurrentSkin = c.skin;
    // PaintSkin is called directly, so the samples meet the bare background without the discs and
    // rings of a full repaint.
    window->PaintSkin();
    const QImage& board = window->picBoard->image();
    // Tiles at 0, 128, 256 and 384; the last ones cut at the edge.
    for (int x : {2, 130, 300, 413})
      for (int y : {5, 200, 390, 414})
        ASSERT_EQ(board.pixel(x, y), c.tile->pixel(x % 128, y % 128)) << x << "," << y;
  }
}

TEST_F(BoardViewTest, PictureBackgroundIsTiledAtItsOwnSize) {
  Open();
  // Width and height differ and each pixel carries its own x and y as red and green, so swapped
  // sizes or a shifted tile show up. The samples 99 and 100, and 59 and 60, lie on both sides of a
  // seam; x 415 must show column 15 and y 415 row 55.
  QImage picture(100, 60, QImage::Format_RGB32);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) picture.setPixel(x, y, qRgb(x, y, 200));
  window->picOther = picture;
  modEffects::CurrentSkin = modEffects::SkinPicture;
  window->PaintSkin();
  const QImage& board = window->picBoard->image();
  for (int x : {0, 99, 100, 250, 415})
    for (int y : {0, 59, 60, 400, 415})
      ASSERT_EQ(board.pixel(x, y), picture.pixel(x % 100, y % 60)) << x << "," << y;
}

TEST_F(BoardViewTest, CyanAndUnknownBackgroundsRepaintTheWholeBoard) {
  Open();
  modEffects::CurrentSkin = modEffects::SkinCyan;
  window->PaintBoard();
  EXPECT_EQ(Pixel(30, 30), 0x008080u);

  modEffects::CurrentSkin = modEffects::SkinGreen;
  window->PaintBoard();
  const QImage green = window->picBoard->image();
  // A damaged store's value paints as green: every earlier drawing goes.
  window->DrawCross();
  // The legal-move rings and a thinking mark are added to the cross, so that a repaint which left
  // the old background standing would differ from the saved picture.
  window->SetPointers();
  window->ShowThink(5, 5);
  modEffects::CurrentSkin = 7;
  window->PaintBoard();
  EXPECT_EQ(window->picBoard->image(), green);
  // Painting falls back to green without correcting the stored value.
  EXPECT_EQ(modEffects::CurrentSkin, 7);
}

TEST_F(BoardViewTest, StatusLineFollowsTheSideToMoveAndTheEnd) {
  Open();
  modAI::CurrentBoard.ToMove = 'O';
  window->PaintBoard();
  EXPECT_EQ(window->lblStatus->text(), "Black to Move");
  // A side to move that is neither X nor O gives an empty status text.
  modAI::CurrentBoard.ToMove = '?';
  window->PaintBoard();
  EXPECT_EQ(window->lblStatus->text(), "");
  // A finished position shows "Game Over" without a game-over window when no
  // move was played.
  modAI::CurrentBoard = BoardFromRows({"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                                       "........", "........", "........", "........"},
                                      'O');
  window->PaintBoard();
  EXPECT_EQ(window->lblStatus->text(), "Game Over");
  EXPECT_TRUE(gameOverTexts.empty());
  // Four full rows of eight give White 32 discs. lblHuman carries White's count and lblComputer
  // Black's, whatever the player types are.
  EXPECT_EQ(window->lblHuman->text(), "32");
  EXPECT_EQ(window->lblComputer->text(), "0");
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'O');  // the trial pass is undone
}

}  // namespace
}  // namespace mainwindow_test
