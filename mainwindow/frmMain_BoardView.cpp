// The board view: background, grid, discs, the last-move cross and the
// legal-move rings.
#include <QLabel>
#include <cmath>

#include "frmMain.h"
#include "modEffects.h"

namespace SystemColor = platform::SystemColor;

using modAI::CurrentBoard;

// The centre lies col - 0.5 squares from the left edge: with squares 50 wide, column 3 is centred
// at 125.
int frmMain::SquareCentreX(int16_t col) const {
  return static_cast<int>(std::floor(double(SquareWidth) * (col - 0.5)));
}

int frmMain::SquareCentreY(int16_t row) const {
  return static_cast<int>(std::floor((row - 0.5) * double(SquareHeight)));
}

// With squares 50 wide, column 1 and b = 41 this gives floor(25 - 20.5) + 1 = 5, so the box covers
// 5 to 45, evenly around the centre at 25.
int frmMain::SquareBoxLeft(int16_t col, int b) const {
  return static_cast<int>(std::floor(double(SquareWidth) * (col - 0.5) - b / 2.0)) + 1;
}

int frmMain::SquareBoxTop(int16_t row, int b) const {
  return static_cast<int>(std::floor((row - 0.5) * double(SquareHeight) - b / 2.0)) + 1;
}

// Rebuilds the whole picture from CurrentBoard in layers, background, grid, then discs, each drawn
// over the one before. It also measures the squares, which the geometry methods and the mouse
// handlers rely on, so it must have run before they give useful results.
void frmMain::PaintBoard() {
  // The rings go with the old picture, and no square stays offered unseen.
  ClearPointers();
  PaintSkin();
  QImage& img = picBoard->image();
  const int width = img.width();
  const int height = img.height();
  // Whole pixels only: a picture 405 wide gives squares of 50 and leaves 5 pixels over at the
  // right.
  SquareWidth = static_cast<float>(width / 8);
  SquareHeight = static_cast<int16_t>(height / 8);
  const int w = static_cast<int>(SquareWidth);
  const int h = SquareHeight;

  const QColor highlight = platform::Color(SystemColor::Highlight3D);
  const QColor darkShadow = platform::Color(SystemColor::DarkShadow3D);
  const QColor light = platform::Color(SystemColor::Light3D);
  for (int k = 0; k <= 8; ++k) {
    platform::DrawLine(img, 1, k * h - 1, width, k * h - 1, highlight);
    platform::DrawLine(img, 1, k * h + 1, width, k * h + 1, darkShadow);
    platform::DrawLine(img, k * w - 1, 1, k * w - 1, height, highlight);
    platform::DrawLine(img, k * w + 1, 1, k * w + 1, height, darkShadow);
  }
  // The middle lines get a pass of their own after all the shaded ones; drawn in the same loop,
  // they would be cut by later shaded lines at the crossings.
  for (int k = 0; k <= 8; ++k) {
    platform::DrawLine(img, 1, k * h, width, k * h, light);
    platform::DrawLine(img, k * w, 1, k * w, height, light);
  }

  for (int16_t col = 1; col <= 8; ++col)
    for (int16_t row = 1; row <= 8; ++row)
      if (CurrentBoard.Cells[col][row] != modAI::Empty) DrawPiece(col, row);

  lblHuman->setText(QString::number(CurrentBoard.WhiteCount));
  lblComputer->setText(QString::number(CurrentBoard.BlackCount));
  picBoard->Invalidate();
  // Comes last because it can wait on the game-over window; by then the picture and both counts
  // are up to date.
  ShowStatusLine();
}

// Covers grid, discs and marks as well, so whoever calls this has to draw them again afterwards,
// as PaintBoard does.
void frmMain::PaintSkin() {
  QImage& img = picBoard->image();
  switch (modEffects::CurrentSkin) {
    case modEffects::SkinMarble:
      platform::TileImage(img, picMarble);
      break;
    case modEffects::SkinWater:
      platform::TileImage(img, picWater);
      break;
    case modEffects::SkinPicture:
      platform::TileImage(img, picOther);
      break;
    case modEffects::SkinCyan:
      platform::FillBox(img, 0, 0, img.width(), img.height(), platform::Color(0x808000));
      break;
    default:  // green, and any value a damaged store may give
      platform::FillBox(img, 0, 0, img.width(), img.height(), platform::Color(0x8000));
      break;
  }
}

void frmMain::DrawPiece(int16_t col, int16_t row) {
  const int b = picMask.width();
  const int left = SquareBoxLeft(col, b);
  const int top = SquareBoxTop(row, picMask.height());
  QImage& img = picBoard->image();
  // Two steps give a round disc without a box around it: the AND blackens the background where the
  // mask is black and keeps it where the mask is white, then the OR lays the disc's picture into
  // the hole. The order matters, since an OR onto the untouched background would mix the two. On
  // an empty square only the first step would run.
  platform::BitBlt(img, left, top, picMask.width(), picMask.height(), picMask, 0, 0,
                   platform::RasterOp::SrcAnd);
  const char cell = CurrentBoard.Cells[col][row];
  if (cell == modAI::White)
    platform::BitBlt(img, left, top, picMask.width(), picMask.height(), picWhite, 0, 0,
                     platform::RasterOp::SrcPaint);
  else if (cell == modAI::Black)
    platform::BitBlt(img, left, top, picMask.width(), picMask.height(), picBlack, 0, 0,
                     platform::RasterOp::SrcPaint);
}

// The colour comes from CurrentBoard, so the cell must already hold the new disc when this is
// called.
void frmMain::SlowDrawPiece(int16_t col, int16_t row) {
  DrawPiece(col, row);
  platform::Yield();
}

void frmMain::DrawCross() {
  // No test for a missing last move: with LastCol and LastRow 0 and squares of 50, the centre is
  // (-25, -25) and the arms are 7 long, so the cross lies wholly outside the picture.
  const int cx = SquareCentreX(CurrentBoard.LastCol);
  const int cy = SquareCentreY(CurrentBoard.LastRow);
  const int e = static_cast<int>(std::floor((double(SquareWidth) * 0.15 + SquareHeight * 0.15) / 2));
  const QColor red = platform::Color(0xFF);
  platform::DrawLine(picBoard->image(), cx - e, cy, cx + e, cy, red);
  platform::DrawLine(picBoard->image(), cx, cy - e, cx, cy + e, red);
  picBoard->Invalidate();
}

void frmMain::DrawCircle(int16_t col, int16_t row) {
  // The radius is 0.4 of the mean of width and height: squares of 50 by 40 give (20 + 16) / 2 =
  // 18.
  const int r = static_cast<int>(std::floor((double(SquareWidth) * 0.4 + SquareHeight * 0.4) / 2));
  platform::DrawCircle(picBoard->image(), SquareCentreX(col), SquareCentreY(row), r,
                       platform::Color(SystemColor::ButtonFace));
  picBoard->Invalidate();
}

void frmMain::ShowSideToMove() {
  switch (CurrentBoard.ToMove) {
    case modAI::White:
      lblStatus->setText("White to Move");
      break;
    case modAI::Black:
      lblStatus->setText("Black to Move");
      break;
    default:
      lblStatus->setText(QString());
      break;
  }
}

void frmMain::ShowStatusLine() {
  // CheckEOG may show the game-over window before it returns, so the label changes only once that
  // has closed, and ShowSideToMove reads CurrentBoard as it stands then.
  if (CheckEOG())
    lblStatus->setText("Game Over");
  else
    ShowSideToMove();
}
