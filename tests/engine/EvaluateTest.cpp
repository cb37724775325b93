// The static evaluation: square weights and the edge automaton.
#include <algorithm>
#include <array>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Edge = std::array<int, 8>;

// The edge rule in words: walking the edge, a disc that closes a one-square
// gap or a run of the other code against the nearest earlier disc of its own
// code moves n by -1 (code 1) or +1 (code 2), n kept within -2..2.
int EdgeRule(const Edge& k) {
  int n = 0;
  for (int i = 0; i < 8; ++i) {
    if (k[i] == 0) continue;
    int j = i - 1;
    while (j >= 0 && k[j] != k[i]) --j;
    if (j < 0) continue;
    bool pattern = false;
    if (i - j == 2 && k[j + 1] == 0) pattern = true;
    if (i - j >= 2) {
      bool allOther = true;
      for (int m = j + 1; m < i; ++m) allOther = allOther && k[m] == 3 - k[i];
      pattern = pattern || allOther;
    }
    if (!pattern) continue;
    n += k[i] == 1 ? -1 : 1;
    n = std::clamp(n, -2, 2);
  }
  return 20 * n;
}

int EdgeTables(const Edge& k) {
  int x = EdgeNext[k[0]];
  for (int i = 1; i < 7; ++i) x = EdgeNext[x + k[i]];
  return EdgeScore[x + k[7]];
}

Edge EdgeFromIndex(int index) {
  Edge k{};
  for (int i = 0; i < 8; ++i, index /= 3) k[i] = index % 3;
  return k;
}

class Evaluation : public EngineTest {
 protected:
  // An empty board with the given codes (0, 1, 2) put on squares.
  Board Empty64() {
    Board b = start;
    for (int c = 1; c <= 8; ++c)
      for (int r = 1; r <= 8; ++r) b.Cells[c][r] = Empty;
    return b;
  }
  static char PieceOf(int code) { return code == 0 ? Empty : (code == WhiteCode ? White : Black); }
};

TEST_F(Evaluation, EdgeExamples) {
  struct Case {
    Edge codes;
    int value;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0}, 0},   {{1, 1, 1, 1, 1, 1, 1, 1}, 0},
      {{2, 2, 2, 2, 2, 2, 2, 2}, 0},   {{1, 0, 1, 0, 0, 0, 0, 0}, -20},
      {{1, 2, 1, 0, 0, 0, 0, 0}, -20}, {{1, 1, 0, 1, 0, 0, 0, 0}, -20},
      {{1, 2, 2, 2, 2, 2, 2, 1}, -20}, {{2, 0, 2, 0, 0, 0, 0, 0}, 20},
      {{2, 1, 1, 2, 0, 0, 0, 0}, 20},  {{1, 0, 0, 1, 0, 0, 0, 0}, 0},
      {{1, 2, 0, 1, 0, 0, 0, 0}, 0},   {{2, 0, 0, 0, 0, 0, 0, 2}, 0},
      {{1, 2, 1, 2, 1, 2, 1, 2}, 0},   {{1, 0, 1, 0, 1, 0, 0, 0}, -40},
      {{0, 1, 0, 1, 0, 1, 0, 1}, -40}, {{1, 0, 1, 0, 1, 2, 1, 2}, -20},
      {{2, 1, 2, 1, 0, 1, 0, 1}, -40},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EdgeTables(c.codes), c.value);
    EXPECT_EQ(EdgeRule(c.codes), c.value);
  }
}

// All 3^8 edge contents, through the tables and through EvaluateBoard on
// each of the four edges in its reading order (the other three edges then
// hold at most one disc and count nothing).
TEST_F(Evaluation, EdgeTablesFollowTheRuleForEveryEdge) {
  const int firstIndex[4][2] = {{1, 1}, {1, 1}, {1, 8}, {8, 1}};  // col, row of square 1
  const int step[4][2] = {{0, 1}, {1, 0}, {1, 0}, {0, 1}};       // left, top, bottom, right
  for (int index = 0; index < 6561; ++index) {
    const Edge k = EdgeFromIndex(index);
    const int expected = EdgeRule(k);
    ASSERT_EQ(EdgeTables(k), expected) << index;
    for (int e = 0; e < 4; ++e) {
      Board b = Empty64();
      int weights = 0;
      for (int i = 0; i < 8; ++i) {
        const int c = firstIndex[e][0] + i * step[e][0];
        const int r = firstIndex[e][1] + i * step[e][1];
        b.Cells[c][r] = PieceOf(k[i]);
        const int w = SquareWeights[(c - 1) * 8 + (r - 1)];
        weights += k[i] == 1 ? w : (k[i] == 2 ? -w : 0);
      }
      ASSERT_EQ(EvaluateBoard(b), expected + weights) << index << " edge " << e;
    }
  }
}

TEST_F(Evaluation, WholeBoardExamples) {
  struct Case {
    Board board;
    int whiteRoot;  // WhiteCode 1
    int blackRoot;  // BlackCode 1
  } cases[] = {
      {Empty64(), 0, 0},
      {start, 0, 0},
      {StartWith({{1, 1}, {3, 1}}, {}), 46, -46},
      {StartWith({{1, 1}, {1, 3}, {3, 1}}, {}), 42, -42},
      {StartWith({{1, 1}}, {{2, 2}}), 80, -80},
  };
  for (const Case& c : cases) {
    WhiteCode = 1;
    BlackCode = 2;
    EXPECT_EQ(EvaluateBoard(c.board), c.whiteRoot);
    WhiteCode = 2;
    BlackCode = 1;
    EXPECT_EQ(EvaluateBoard(c.board), c.blackRoot);
  }
}

TEST_F(Evaluation, ExtremesOfTheScore) {
  Board full = Empty64();
  Board extreme = Empty64();
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r) {
      full.Cells[c][r] = White;
      extreme.Cells[c][r] = SquareWeights[(c - 1) * 8 + (r - 1)] > 0 ? White : Black;
      if (SquareWeights[(c - 1) * 8 + (r - 1)] == 0) extreme.Cells[c][r] = Empty;
    }
  EXPECT_EQ(EvaluateBoard(full), 268);
  EXPECT_EQ(EvaluateBoard(extreme), 652);
  WhiteCode = 2;
  BlackCode = 1;
  EXPECT_EQ(EvaluateBoard(full), -268);
  EXPECT_EQ(EvaluateBoard(extreme), -652);
}

// Only the discs count: other characters are empty, and ToMove, the last
// move and the counts change nothing.
TEST_F(Evaluation, ReadsOnlyTheDiscs) {
  const Board b = StartWith({{1, 1}, {3, 1}}, {});
  Board other = b;
  other.ToMove = Black;
  other.LastCol = 3;
  other.LastRow = 1;
  other.WhiteCount = 40;
  other.Cells[8][8] = 'x';
  other.Cells[8][1] = 'o';
  other.Cells[0][0] = White;
  EXPECT_EQ(EvaluateBoard(other), EvaluateBoard(b));
}

// Random boards: exchanging the codes negates the score, which stays in
// -652..652.
TEST_F(Evaluation, SwappedCodesNegate) {
  uint32_t seed = 7;
  const char pieces[3] = {Empty, White, Black};
  for (int n = 0; n < 2000; ++n) {
    Board b = Empty64();
    for (int c = 1; c <= 8; ++c)
      for (int r = 1; r <= 8; ++r) {
        seed = seed * 1664525u + 1013904223u;
        b.Cells[c][r] = pieces[(seed >> 16) % 3];
      }
    WhiteCode = 1;
    BlackCode = 2;
    const int score = EvaluateBoard(b);
    WhiteCode = 2;
    BlackCode = 1;
    ASSERT_EQ(EvaluateBoard(b), -score);
    ASSERT_LE(score, 652);
    ASSERT_GE(score, -652);
  }
}

}  // namespace
}  // namespace enginetest
