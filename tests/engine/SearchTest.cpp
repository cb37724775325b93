// The move choosers, the node routines and the stop protocol.
#include <algorithm>
#include <string>
#include <vector>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Calls = std::vector<std::string>;

class Search : public EngineTest {
 protected:
  // Searches with the display and yielder of the fixture and returns the
  // record, which starts all zero.
  MoveEntry Best(const Board& b, int depth) {
    MoveEntry m{};
    ChooseBestMove(b, static_cast<int16_t>(depth), m);
    return m;
  }
  MoveEntry Worst(const Board& b, int depth) {
    MoveEntry m{};
    ChooseWorstMove(b, static_cast<int16_t>(depth), m);
    return m;
  }
  MoveEntry FirstOf(const Board& b) { return GetMoveList(b).Moves[1]; }
};

const Calls kStartSequence = {
    "ShowThink 3,4",   "UnShowThink 3,4", "ShowBest 3,4",    "ShowThink 4,3",   "UnShowThink 4,3",
    "ShowThink 5,6",   "UnShowThink 5,6", "ShowThink 6,5",   "UnShowThink 6,5",
};

// The start position, White to move: every depth keeps C4 and the same nine
// notifications; the evaluations and yields are those of plain alpha-beta.
TEST_F(Search, StartPositionAtEachDepth) {
  struct Case {
    int depth;
    int firstValue;
    uint64_t evaluations;
    long yields;
  } cases[] = {{1, 0, 4, 4}, {3, -1, 32, 36}, {5, 0, 330, 361}};
  for (const Case& c : cases) {
    display.calls.clear();
    yielder.count = 0;
    const uint64_t before = EvaluationCount;
    const MoveEntry m = Best(start, c.depth);
    EXPECT_EQ(m, FirstOf(start)) << c.depth;
    EXPECT_EQ(display.calls, kStartSequence) << c.depth;
    EXPECT_EQ(EvaluationCount - before, c.evaluations) << c.depth;
    EXPECT_EQ(yielder.count, c.yields) << c.depth;
    const Board child = MakeMove(start, FirstOf(start));
    EXPECT_EQ(MinValue(child, 1, static_cast<int16_t>(c.depth), -1000, 1000), c.firstValue);
  }
}

TEST_F(Search, WorstMoveAtDepthOneNeverYields) {
  const MoveEntry m = Worst(start, 1);
  EXPECT_EQ(m, FirstOf(start));
  EXPECT_EQ(display.calls, kStartSequence);
  EXPECT_EQ(yielder.count, 0);
}

TEST_F(Search, NoLegalMoveWritesNothing) {
  Board b = start;
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r) b.Cells[c][r] = Empty;
  MoveEntry m = Entry(7, 7, {{1, 1, 3}});
  const MoveEntry keep = m;
  FixedRandom random;
  SetRandomSource(&random);
  ChooseBestMove(b, 3, m);
  ChooseWorstMove(b, 3, m);
  RandomMove(b, m);
  EXPECT_EQ(m, keep);
  EXPECT_TRUE(display.calls.empty());
  EXPECT_EQ(yielder.count, 0);
}

TEST_F(Search, OneLegalMoveIsWrittenByBoth) {
  // White X at A1, Black O at A2, all else empty: A3 is White's only move.
  const Board b = BoardFromRows({"X.......", "O.......", "........", "........", "........",
                                 "........", "........", "........"},
                                White);
  const MoveEntry only = Entry(1, 3, {{0, -1, 1}});
  const Calls expected = {"ShowThink 1,3", "UnShowThink 1,3", "ShowBest 1,3"};
  for (bool best : {true, false}) {
    display.calls.clear();
    const MoveEntry m = best ? Best(b, 3) : Worst(b, 3);
    EXPECT_EQ(m, only);
    EXPECT_EQ(display.calls, expected);
  }
}

// A later candidate that beats the best takes the record and moves the best
// mark. White to move may take B2 (weight -30, listed first) or the corner
// H8 (listed second).
TEST_F(Search, BetterLaterCandidateMovesTheBestMark) {
  Board b = EmptyBoard(White);
  b.Cells[3][3] = Black;
  b.Cells[4][4] = White;  // C3 O, D4 X: B2 takes C3
  b.Cells[8][7] = Black;
  b.Cells[8][6] = White;  // H7 O, H6 X: H8 takes H7
  const MoveList list = GetMoveList(b);
  ASSERT_EQ(list.Count, 2);
  EXPECT_EQ(Best(b, 1), list.Moves[2]);
  EXPECT_EQ(display.calls, (Calls{"ShowThink 2,2", "UnShowThink 2,2", "ShowBest 2,2",
                                  "ShowThink 8,8", "UnShowThink 8,8", "UnShowBest 2,2",
                                  "ShowBest 8,8"}));
  display.calls.clear();
  EXPECT_EQ(Worst(b, 1), list.Moves[1]);
  EXPECT_EQ(display.calls, (Calls{"ShowThink 2,2", "UnShowThink 2,2", "ShowBest 2,2",
                                  "ShowThink 8,8", "UnShowThink 8,8"}));
}

TEST_F(Search, NodeRoutinesAtTheirLimits) {
  const Board b = StartWith({{1, 1}}, {{2, 2}});  // evaluates to 80 for White
  // Full depth: the evaluation, even outside the window, without a move list.
  SwapSides();
  EXPECT_EQ(MaxValue(b, 3, 3, -5, 5), 80);
  EXPECT_EQ(yielder.count, 0);
  EXPECT_EQ(MinValue(b, 3, 3, -5, 5), 80);
  EXPECT_EQ(yielder.count, 1);
  EXPECT_EQ(MoverPiece, Black);  // no move list was built
  SwapSides();
  // Cut-offs: the first child reaches the bound.
  yielder.count = 0;
  EXPECT_EQ(MaxValue(start, 0, 1, -10, -5), -5);
  EXPECT_EQ(yielder.count, 1);
  const uint64_t before = EvaluationCount;
  EXPECT_EQ(MinValue(start, 0, 1, 5, 10), 5);
  EXPECT_EQ(EvaluationCount - before, 1u);
  // No move for the side to move: its evaluation, though the other side
  // could move.
  const Board blocked = BoardFromRows({"X.......", "O.......", "........", "........", "........",
                                       "........", "........", "........"},
                                      Black);
  EXPECT_EQ(MaxValue(blocked, 0, 3, -1000, 1000), EvaluateBoard(blocked));
  // Thinking False: MaxValue returns 0 at once, MinValue after one yield,
  // also at the depth limit, and nothing is evaluated.
  Thinking = false;
  for (int16_t depth : {int16_t{0}, int16_t{3}}) {
    yielder.count = 0;
    const uint64_t evaluations = EvaluationCount;
    EXPECT_EQ(MaxValue(b, depth, 3, -1000, 1000), 0);
    EXPECT_EQ(yielder.count, 0);
    EXPECT_EQ(MinValue(b, depth, 3, -1000, 1000), 0);
    EXPECT_EQ(yielder.count, 1);
    EXPECT_EQ(EvaluationCount, evaluations);
  }
}

// Thinking cleared at the first yield of the second candidate: C4 keeps -1,
// D3 is valued 0 and takes the best, E6 and F5 are still shown and valued
// 0 after one yield each.
TEST_F(Search, StopDuringACandidate) {
  yielder.action = [this] {
    if (!display.calls.empty() && display.calls.back() == "ShowThink 4,3") Thinking = false;
  };
  const uint64_t before = EvaluationCount;
  const MoveEntry m = Best(start, 3);
  EXPECT_EQ(m, GetMoveList(start).Moves[2]);
  EXPECT_EQ(display.calls,
            (Calls{"ShowThink 3,4", "UnShowThink 3,4", "ShowBest 3,4", "ShowThink 4,3",
                   "UnShowThink 4,3", "UnShowBest 3,4", "ShowBest 4,3", "ShowThink 5,6",
                   "UnShowThink 5,6", "ShowThink 6,5", "UnShowThink 6,5"}));
  const Board child = MakeMove(start, FirstOf(start));
  Thinking = true;
  CountingYielder firstOnly;
  SetYielder(&firstOnly);
  const uint64_t firstEvaluations = EvaluationCount;
  MinValue(child, 1, 3, -1000, 1000);
  const uint64_t perFirst = EvaluationCount - firstEvaluations;
  EXPECT_EQ(firstEvaluations - before, perFirst);
  EXPECT_EQ(yielder.count, firstOnly.count + 3);
}

// A stop deep inside a candidate: nodes under way finish with zeros and the
// record still holds a listed move.
TEST_F(Search, StopInsideTheTree) {
  for (int stopAt : {2, 7, 50, 200}) {
    display.calls.clear();
    yielder.count = 0;
    Thinking = true;
    yielder.action = [this, stopAt] {
      if (yielder.count == stopAt) Thinking = false;
    };
    const MoveEntry m = Best(start, 5);
    const MoveList list = GetMoveList(start);
    bool listed = false;
    for (int k = 1; k <= list.Count; ++k) listed = listed || m == list.Moves[k];
    EXPECT_TRUE(listed) << stopAt;
    int shown = 0;
    for (const auto& call : display.calls) shown += call.rfind("ShowThink", 0) == 0;
    EXPECT_EQ(shown, 4) << stopAt;
  }
}

TEST_F(Search, ThinkingFalseOnEntry) {
  Thinking = false;
  EXPECT_EQ(Best(start, 5), FirstOf(start));
  EXPECT_EQ(display.calls, kStartSequence);
  EXPECT_EQ(yielder.count, 4);
  display.calls.clear();
  yielder.count = 0;
  EXPECT_EQ(Worst(start, 5), FirstOf(start));
  EXPECT_EQ(display.calls, kStartSequence);
  EXPECT_EQ(yielder.count, 0);
}

// The chooser searches the position as it was at the call.
TEST_F(Search, WorksOnACopyOfThePosition) {
  CurrentBoard = start;
  yielder.action = [] {
    CurrentBoard = StartWith({{1, 1}, {1, 2}, {1, 3}}, {{2, 2}, {2, 3}, {3, 3}});
    NewBoard();
  };
  Board expectedBoard = start;
  const MoveEntry reference = [&] {
    SetYielder(nullptr);
    return Best(expectedBoard, 3);
  }();
  SetYielder(&yielder);
  const MoveEntry m = Best(CurrentBoard, 3);
  EXPECT_EQ(m, reference);
}

TEST_F(Search, RandomMoveMapsTheNumberToASlot) {
  FixedRandom random;
  SetRandomSource(&random);
  const MoveList list = GetMoveList(start);
  struct Case {
    double r;
    int slot;
  } cases[] = {{0.0, 1}, {0.2499, 1}, {0.25, 2}, {0.4999, 2}, {0.5, 3},
               {0.75, 4}, {0.9999999999999999, 4}};
  for (const Case& c : cases) {
    random.value = c.r;
    MoveEntry m{};
    RandomMove(start, m);
    EXPECT_EQ(m, list.Moves[c.slot]) << c.r;
  }
  EXPECT_TRUE(display.calls.empty());
  EXPECT_EQ(yielder.count, 0);
}

TEST_F(Search, DefaultRandomSourceRepeatsAfterReset) {
  auto draw = [this] {
    std::vector<int> cols;
    for (int n = 0; n < 20; ++n) {
      MoveEntry m{};
      RandomMove(start, m);
      cols.push_back(m.Col * 10 + m.Row);
    }
    return cols;
  };
  SetRandomSource(nullptr);
  const auto first = draw();
  SetRandomSource(nullptr);
  EXPECT_EQ(draw(), first);
  EXPECT_NE(std::count(first.begin(), first.end(), first[0]), 20);
}

}  // namespace
}  // namespace enginetest
