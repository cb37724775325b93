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

inline bool OnBoard(int x, int y) {
  return static_cast<unsigned>(x - 1) < 8u && static_cast<unsigned>(y - 1) < 8u;
}

// The installed seams (never null: the defaults do nothing).
extern SearchDisplay* gDisplay;
extern Yielder* gYielder;
extern RandomSource* gRandom;

// The search's own rule routines: the same synchronisation, squares and
// directions as GetMoveList and MakeMove, but the list gets only Count and,
// in slots 1..Count, Col, Row, DirCount and the DX, DY of Dirs 1..DirCount.
void ListMovesLean(const Board& b, MoveList& list);
void MakeMoveLean(const Board& b, const MoveEntry& m, Board& nb);

// Rebuilds the evaluation's per-column weight sums from SquareWeights.
void RebuildWeightSums();

}  // namespace modAI
