// The starting position and the engine's pair of side pieces.
#include "EngineInternal.h"

namespace modAI {

Board NewBoard() {
  for (int i = 0; i < 64; ++i) SquareWeights[i] = kSquareWeights[i];
  RebuildWeightSums();

  Board b{};
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r) b.Cells[c][r] = Empty;
  b.Cells[4][4] = Black;
  b.Cells[4][5] = White;
  b.Cells[5][4] = White;
  b.Cells[5][5] = Black;

  MoverPiece = White;
  OpponentPiece = Black;

  b.ToMove = White;
  b.WhiteCount = 2;
  b.BlackCount = 2;
  return b;
}

void SwapSides() {
  const char keep = MoverPiece;
  MoverPiece = OpponentPiece;
  OpponentPiece = keep;
}

}  // namespace modAI
