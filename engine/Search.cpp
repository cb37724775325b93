// The move choosers and the alpha-beta search below them.
#include <cmath>

#include "Internal.h"

namespace modAI {

namespace {

constexpr int16_t kInfinity = 1000;

int16_t Evaluate(const Board& b) {
  ++EvaluationCount;
  return EvaluateBoard(b);
}

}  // namespace

void RandomMove(const Board& position, MoveEntry& move) {
  const MoveList list = GetMoveList(position);
  if (list.Count == 0) return;
  const double r = Random().Next();
  // A source that strays outside [0, 1) still picks a listed move.
  double scaled = std::floor(r * list.Count);
  if (!(scaled >= 0)) scaled = 0;
  if (scaled > list.Count - 1) scaled = list.Count - 1;
  move = list.Moves[static_cast<int>(scaled) + 1];
}

// The depth limit is tested with >= so that a maxDepth below 1 behaves as 1
// instead of searching to the end of the game.
int16_t MaxValue(const Board& position, int16_t depth, int16_t maxDepth, int16_t alpha,
                 int16_t beta) {
  if (!Thinking) return 0;
  if (depth >= maxDepth) return Evaluate(position);
  const MoveList list = GetMoveList(position);
  if (list.Count == 0) return Evaluate(position);
  for (int i = 1; i <= list.Count; ++i) {
    const Board child = MakeMove(position, list.Moves[i]);
    const int16_t v = MinValue(child, static_cast<int16_t>(depth + 1), maxDepth, alpha, beta);
    if (v > alpha) alpha = v;
    if (alpha >= beta) return beta;
  }
  return alpha;
}

int16_t MinValue(const Board& position, int16_t depth, int16_t maxDepth, int16_t alpha,
                 int16_t beta) {
  YieldTarget().Yield();
  if (!Thinking) return 0;
  if (depth >= maxDepth) return Evaluate(position);
  const MoveList list = GetMoveList(position);
  if (list.Count == 0) return Evaluate(position);
  for (int i = 1; i <= list.Count; ++i) {
    const Board child = MakeMove(position, list.Moves[i]);
    const int16_t v = MaxValue(child, static_cast<int16_t>(depth + 1), maxDepth, alpha, beta);
    if (v < beta) beta = v;
    if (beta <= alpha) return alpha;
  }
  return beta;
}

void ChooseBestMove(const Board& position, int16_t maxDepth, MoveEntry& move) {
  const Board copy = position;
  const MoveList list = GetMoveList(copy);
  int16_t best = -kInfinity;
  bool bestShowing = false;
  for (int i = 1; i <= list.Count; ++i) {
    const MoveEntry& c = list.Moves[i];
    const Board child = MakeMove(copy, c);
    Display().ShowThink(c.Col, c.Row);
    const int16_t v = MinValue(child, 1, maxDepth, best, kInfinity);
    Display().UnShowThink(c.Col, c.Row);
    if (v > best) {
      if (bestShowing) Display().UnShowBest(move.Col, move.Row);
      best = v;
      move = c;
      Display().ShowBest(c.Col, c.Row);
      bestShowing = true;
    }
  }
}

void ChooseWorstMove(const Board& position, int16_t maxDepth, MoveEntry& move) {
  const Board copy = position;
  const MoveList list = GetMoveList(copy);
  int16_t best = kInfinity;
  bool bestShowing = false;
  for (int i = 1; i <= list.Count; ++i) {
    const MoveEntry& c = list.Moves[i];
    const Board child = MakeMove(copy, c);
    Display().ShowThink(c.Col, c.Row);
    const int16_t v = MaxValue(child, 1, maxDepth, -kInfinity, best);
    Display().UnShowThink(c.Col, c.Row);
    if (v < best) {
      if (bestShowing) Display().UnShowBest(move.Col, move.Row);
      best = v;
      move = c;
      Display().ShowBest(c.Col, c.Row);
      bestShowing = true;
    }
  }
}

}  // namespace modAI
