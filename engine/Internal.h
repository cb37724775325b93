#pragma once
// Engine-private helpers shared by the engine's source files.

#include "modAI.h"

namespace modAI {

// The square weights, indexed (column - 1) * 8 + (row - 1).
extern const int16_t kSquareWeights[64];

// Brings MoverPiece in line with the side to move of b.
inline void SyncSides(const Board& b) {
  if (MoverPiece != b.ToMove) SwapSides();
}

inline bool OnBoard(int x, int y) { return x >= 1 && x <= 8 && y >= 1 && y <= 8; }

// The installed seams (never null: the defaults do nothing).
SearchDisplay& Display();
Yielder& YieldTarget();
RandomSource& Random();

}  // namespace modAI
