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

// The installed seams (never null: the defaults do nothing).
extern SearchDisplay* gDisplay;
extern Yielder* gYielder;
extern RandomSource* gRandom;

// The squares of a Board that hold "_", "X" and "O" (bit (column - 1) * 8 +
// (row - 1)); every other character is in none of them. The search keeps
// them beside each position it makes instead of reading the cells again.
struct SquareSets {
  uint64_t empty;
  uint64_t white;
  uint64_t black;
};
SquareSets SquareSetsOf(const Board& b);

// The search's own rule routines: the same synchronisation, squares and
// directions as GetMoveList and MakeMove, but the list gets only Count and,
// in slots 1..Count, Col, Row, DirCount and the DX, DY of Dirs 1..DirCount.
void ListMovesLean(const Board& b, const SquareSets& sets, MoveList& list);
// MakeMove into nb with the square sets of the result; without nb only the
// sets are made (for a position that is only evaluated).
void MakeMoveLean(const Board& b, const SquareSets& sets, const MoveEntry& m, Board* nb,
                  SquareSets& next);

// EvaluateBoard of a position with these sets.
int16_t EvaluateSets(const SquareSets& sets);

// Rebuilds the evaluation's per-column weight sums from SquareWeights.
void RebuildWeightSums();

}  // namespace modAI
