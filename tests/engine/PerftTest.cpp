// Perft: the number of move sequences from the start position, through the
// rules' own GetMoveList, MakeMove and PassTurn. A pass is one move and a
// finished game one leaf. A missing, extra or wrongly played move anywhere in
// the first plies changes a count.
#include <cstdint>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

uint64_t Perft(const Board& b, int depth) {
  if (depth == 0) return 1;
  const MoveList list = GetMoveList(b);
  if (list.Count == 0) {
    const Board passed = PassTurn(b);
    if (GetMoveList(passed).Count == 0) return 1;  // the game is over
    return Perft(passed, depth - 1);
  }
  uint64_t sequences = 0;
  for (int k = 1; k <= list.Count; ++k) sequences += Perft(MakeMove(b, list.Moves[k]), depth - 1);
  return sequences;
}

TEST(Perft, MoveSequencesFromTheStart) {
  const uint64_t expected[] = {4, 12, 56, 244, 1396, 8200, 55092, 390216, 3005288};
  const Board start = NewBoard();
  for (int depth = 1; depth <= 9; ++depth)
    EXPECT_EQ(Perft(start, depth), expected[depth - 1]) << "depth " << depth;
}

// Each of the four opening moves leads to the same number of sequences (the
// start position is symmetric), and Black to move gives the same counts.
TEST(Perft, SymmetricOpeningsAndBlackFirst) {
  const Board start = NewBoard();
  const MoveList openings = GetMoveList(start);
  ASSERT_EQ(openings.Count, 4);
  for (int k = 1; k <= openings.Count; ++k)
    EXPECT_EQ(Perft(MakeMove(start, openings.Moves[k]), 5), 8200u / 4) << "opening " << k;
  Board blackFirst = start;
  blackFirst.ToMove = Black;
  EXPECT_EQ(Perft(blackFirst, 6), 8200u);
}

}  // namespace
}  // namespace enginetest
