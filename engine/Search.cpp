// The move choosers and the alpha-beta search below them.
#include <cmath>

#include "EngineInternal.h"

namespace modAI {

namespace {

constexpr int16_t kInfinity = 1000;

int16_t Evaluate(const SquareSets& sets) {
  ++EvaluationCount;
  return EvaluateSets(sets);
}

// The nodes below the root, each with the square sets of its position. A
// node keeps one move list, written only where it is read, and one child
// position; a child at the depth limit is only evaluated, so it gets its
// square sets and no cells.
int16_t MinNode(const Board& position, const SquareSets& sets, int16_t depth, int16_t maxDepth,
                int16_t alpha, int16_t beta);

// A maximising node at the depth limit, and a minimising one.
int16_t MaxLeaf(const SquareSets& sets) { return Thinking ? Evaluate(sets) : 0; }
int16_t MinLeaf(const SquareSets& sets) {
  gYielder->Yield();
  return Thinking ? Evaluate(sets) : 0;
}

// The depth limit is tested with >= so that a maxDepth below 1 behaves as 1
// instead of searching to the end of the game.
int16_t MaxNode(const Board& position, const SquareSets& sets, int16_t depth, int16_t maxDepth,
                int16_t alpha, int16_t beta) {
  if (!Thinking) return 0;
  if (depth >= maxDepth) return Evaluate(sets);
  MoveList list;
  ListMovesLean(position, sets, list);
  if (list.Count == 0) return Evaluate(sets);
  const auto next = static_cast<int16_t>(depth + 1);
  const bool leaves = next >= maxDepth;
  Board child;
  SquareSets childSets;
  for (int i = 1; i <= list.Count; ++i) {
    MakeMoveLean(position, sets, list.Moves[i], leaves ? nullptr : &child, childSets);
    const int16_t v =
        leaves ? MinLeaf(childSets) : MinNode(child, childSets, next, maxDepth, alpha, beta);
    if (v > alpha) alpha = v;
    if (alpha >= beta) return beta;
  }
  return alpha;
}

int16_t MinNode(const Board& position, const SquareSets& sets, int16_t depth, int16_t maxDepth,
                int16_t alpha, int16_t beta) {
  gYielder->Yield();
  if (!Thinking) return 0;
  if (depth >= maxDepth) return Evaluate(sets);
  MoveList list;
  ListMovesLean(position, sets, list);
  if (list.Count == 0) return Evaluate(sets);
  const auto next = static_cast<int16_t>(depth + 1);
  const bool leaves = next >= maxDepth;
  Board child;
  SquareSets childSets;
  for (int i = 1; i <= list.Count; ++i) {
    MakeMoveLean(position, sets, list.Moves[i], leaves ? nullptr : &child, childSets);
    const int16_t v =
        leaves ? MaxLeaf(childSets) : MaxNode(child, childSets, next, maxDepth, alpha, beta);
    if (v < beta) beta = v;
    if (beta <= alpha) return alpha;
  }
  return beta;
}

// ChooseBestMove (best true) and ChooseWorstMove: the candidates of a copy
// of the position in list order, each shown while it is searched, the record
// and the best mark following every strict improvement.
void ChooseMove(const Board& position, int16_t maxDepth, MoveEntry& move, bool best) {
  const Board copy = position;
  const MoveList list = GetMoveList(copy);
  int16_t bound = best ? -kInfinity : kInfinity;
  bool bestShowing = false;
  for (int i = 1; i <= list.Count; ++i) {
    const MoveEntry& c = list.Moves[i];
    const Board child = MakeMove(copy, c);
    const SquareSets sets = SquareSetsOf(child);
    gDisplay->ShowThink(c.Col, c.Row);
    const int16_t v = best ? MinNode(child, sets, 1, maxDepth, bound, kInfinity)
                           : MaxNode(child, sets, 1, maxDepth, -kInfinity, bound);
    gDisplay->UnShowThink(c.Col, c.Row);
    if (best ? v > bound : v < bound) {
      if (bestShowing) gDisplay->UnShowBest(move.Col, move.Row);
      bound = v;
      move = c;
      gDisplay->ShowBest(c.Col, c.Row);
      bestShowing = true;
    }
  }
}

}  // namespace

void RandomMove(const Board& position, MoveEntry& move) {
  const MoveList list = GetMoveList(position);
  if (list.Count == 0) return;
  const double r = gRandom->Next();
  // A source that strays outside [0, 1) still picks a listed move.
  double scaled = std::floor(r * list.Count);
  if (!(scaled >= 0)) scaled = 0;
  if (scaled > list.Count - 1) scaled = list.Count - 1;
  move = list.Moves[static_cast<int>(scaled) + 1];
}

int16_t MaxValue(const Board& position, int16_t depth, int16_t maxDepth, int16_t alpha,
                 int16_t beta) {
  return MaxNode(position, SquareSetsOf(position), depth, maxDepth, alpha, beta);
}

int16_t MinValue(const Board& position, int16_t depth, int16_t maxDepth, int16_t alpha,
                 int16_t beta) {
  return MinNode(position, SquareSetsOf(position), depth, maxDepth, alpha, beta);
}

void ChooseBestMove(const Board& position, int16_t maxDepth, MoveEntry& move) {
  ChooseMove(position, maxDepth, move, true);
}

void ChooseWorstMove(const Board& position, int16_t maxDepth, MoveEntry& move) {
  ChooseMove(position, maxDepth, move, false);
}

}  // namespace modAI
