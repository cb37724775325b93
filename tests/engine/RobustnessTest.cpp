// Inputs the program never makes (damaged saved games, entries that were
// not listed, codes other than 1 and 2) stay inside the records and return.
#include <cmath>
#include <limits>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

class Robustness : public EngineTest {};

// MakeMove with entries GetMoveList did not list: walks stop at the edge,
// squares off the board place nothing, DirCount is kept to the eight slots.
TEST_F(Robustness, MakeMoveWithUnlistedEntries) {
  MoveEntry openRun = Entry(1, 1, {{1, 0, 1}});  // no closing disc: turns to the edge
  Board row = EmptyBoard(White);
  for (int c = 2; c <= 8; ++c) row.Cells[c][1] = Black;
  row.BlackCount = 7;
  const Board turned = MakeMove(row, openRun);
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(turned.Cells[c][1], White);
  EXPECT_EQ(turned.WhiteCount, 8);
  EXPECT_EQ(turned.BlackCount, 0);

  // A walk that meets no disc of the mover turns every square up to the edge.
  const Board diagonal = MakeMove(start, Entry(1, 1, {{1, 1, 1}}));
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(diagonal.Cells[k][k], White) << k;

  const MoveEntry odd[] = {
      Entry(0, 0, {{1, 1, 1}}),       Entry(9, 9, {{-1, -1, 1}}),
      Entry(-300, 5000, {{1, 0, 1}}), Entry(4, 4, {{0, 0, 1}}),  // taken square, no step
      Entry(8, 8, {{7, -7, 1}, {-2, 3, 1}, {32767, -32768, 1}}),
  };
  for (const MoveEntry& m : odd) {
    const Board after = MakeMove(start, m);
    EXPECT_EQ(after.ToMove, Black);
    for (int k = 0; k <= 8; ++k) {
      EXPECT_EQ(after.Cells[0][k], '\0');
      EXPECT_EQ(after.Cells[k][0], '\0');
    }
  }
  MoveEntry many = Entry(3, 4, {{1, 0, 1}});
  many.DirCount = 30000;
  for (auto& d : many.Dirs) d = FlipDir{1, 1, 6};
  Board placedOnly = start;
  placedOnly.Cells[3][4] = White;
  placedOnly.WhiteCount = 3;
  placedOnly.ToMove = Black;
  EXPECT_EQ(MakeMove(start, many), placedOnly);  // (1, 1) meets E5 at once
  many.DirCount = -5;
  EXPECT_EQ(MakeMove(start, many), placedOnly);
}

// Boards only a damaged saved game can supply: any ToMove, any characters,
// also in row 0 and column 0.
TEST_F(Robustness, DamagedBoardsThroughEveryRoutine) {
  uint32_t seed = 99;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  const char alphabet[] = {Empty, White, Black, 'x', '\0', '\x7f', '\xff', ' '};
  FixedRandom random;
  SetRandomSource(&random);
  for (int n = 0; n < 200; ++n) {
    Board b{};
    for (auto& column : b.Cells)
      for (char& cell : column) cell = alphabet[(next() >> 16) % 8];
    b.ToMove = alphabet[(next() >> 16) % 8];
    b.WhiteCount = static_cast<int16_t>(next());
    b.BlackCount = static_cast<int16_t>(next());
    if (n % 3 == 0) SwapSides();
    const MoveList list = GetMoveList(b);
    ASSERT_LE(list.Count, 64);
    ASSERT_GE(list.Count, 0);
    for (int k = 1; k <= list.Count; ++k) {
      const MoveEntry& m = list.Moves[k];
      ASSERT_EQ(b.Cells[m.Col][m.Row], Empty);
      ASSERT_GE(m.DirCount, 1);
      ASSERT_LE(m.DirCount, 8);
      MakeMove(b, m);
    }
    PassTurn(b);
    WhiteCode = static_cast<uint8_t>(next() >> 24);
    BlackCode = static_cast<uint8_t>(next() >> 24);
    const int score = EvaluateBoard(b);
    ASSERT_LE(std::abs(score), 652);
    MoveEntry m{};
    random.value = 0.5;
    RandomMove(b, m);
    ChooseBestMove(b, 2, m);
    ChooseWorstMove(b, 2, m);
  }
}

// Codes other than 0..2 count as empty; 0 and 0 leave only nothing.
TEST_F(Robustness, EvaluationCodesOutsideOneAndTwo) {
  const Board b = StartWith({{1, 1}, {3, 1}}, {{8, 8}});
  struct Case {
    uint8_t white;
    uint8_t black;
    int score;
  } cases[] = {{0, 0, 0}, {3, 255, 0}, {1, 7, 46}, {9, 2, -50}, {1, 1, 46 + 50}, {2, 2, -46 - 50}};
  for (const Case& c : cases) {
    WhiteCode = c.white;
    BlackCode = c.black;
    EXPECT_EQ(EvaluateBoard(b), c.score) << int(c.white) << "," << int(c.black);
  }
}

// A source that strays outside [0, 1) still gives a listed move.
TEST_F(Robustness, RandomNumbersOutsideTheRange) {
  FixedRandom random;
  SetRandomSource(&random);
  const MoveList list = GetMoveList(start);
  struct Case {
    double r;
    int slot;
  } cases[] = {{-0.5, 1}, {1.0, 4}, {7.5, 4}, {std::numeric_limits<double>::quiet_NaN(), 1},
               {std::numeric_limits<double>::infinity(), 4}};
  for (const Case& c : cases) {
    random.value = c.r;
    MoveEntry m{};
    RandomMove(start, m);
    EXPECT_EQ(m, list.Moves[c.slot]) << c.r;
  }
}

// A depth limit below 1 searches one ply instead of to the end of the game.
TEST_F(Robustness, DepthBelowOne) {
  for (int16_t depth : {int16_t{0}, int16_t{-3}}) {
    yielder.count = 0;
    MoveEntry m{};
    ChooseBestMove(start, depth, m);
    EXPECT_EQ(m.Col, 3);
    EXPECT_EQ(yielder.count, 4);
  }
}

}  // namespace
}  // namespace enginetest
