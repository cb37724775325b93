// Search and hint marks: a ring over a square, taken off by putting back the
// patch saved beneath it.
#include <cmath>

#include "frmMain.h"

// The patch is saved before the ring is drawn, and each slot holds one patch. A second mark in the
// same slot before UnShowMark would overwrite it, and the first ring could no longer be taken off.
void frmMain::ShowMark(QImage& slot, int16_t col, int16_t row, uint32_t colour) {
  const int left = SquareBoxLeft(col, slot.width());
  const int top = SquareBoxTop(row, slot.height());
  platform::BitBlt(slot, 0, 0, slot.width(), slot.height(), picBoard->image(), left, top,
                   platform::RasterOp::SrcCopy);
  // With squares of 52 by 52 this is floor((18.2 + 18.2) / 2) = 18, so the ring fits inside a
  // patch of 40 by 40.
  const int r = static_cast<int>(std::floor((double(SquareWidth) * 0.35 + SquareHeight * 0.35) / 2));
  platform::DrawCircle(picBoard->image(), SquareCentreX(col), SquareCentreY(row), r,
                       platform::Color(colour));
  picBoard->Refresh();
}

// The square must be the one given to ShowMark, or the patch lands elsewhere.
void frmMain::UnShowMark(const QImage& slot, int16_t col, int16_t row) {
  const int left = SquareBoxLeft(col, slot.width());
  const int top = SquareBoxTop(row, slot.height());
  platform::BitBlt(picBoard->image(), left, top, slot.width(), slot.height(), slot, 0, 0,
                   platform::RasterOp::SrcCopy);
  picBoard->Refresh();
}

void frmMain::ShowThink(int16_t col, int16_t row) { ShowMark(picTemp, col, row, 0xFFFF); }
void frmMain::UnShowThink(int16_t col, int16_t row) { UnShowMark(picTemp, col, row); }
void frmMain::ShowBest(int16_t col, int16_t row) { ShowMark(picTemp2, col, row, 0xFF); }
void frmMain::UnShowBest(int16_t col, int16_t row) { UnShowMark(picTemp2, col, row); }
