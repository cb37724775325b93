// Listing legal moves, making a move and passing.
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

// The start board comes from EngineTest, whose SetUp builds it anew before each test with White to
// move, so a test may change it freely.
class MoveRules : public EngineTest {};

TEST_F(MoveRules, StartPositionListsWhitesFourMoves) {
  // The list runs by column, then by row: C4, D3, E6, F5. Other tests rely on this order when they
  // pick a move by its slot. C4 walks right over Black's D4 to White's E4, hence direction (1, 0)
  // with one disc turned.
  ExpectListIs(GetMoveList(start), {Entry(3, 4, {{1, 0, 1}}), Entry(4, 3, {{0, 1, 1}}),
                                    Entry(5, 6, {{0, -1, 1}}), Entry(6, 5, {{-1, 0, 1}})});
}

TEST_F(MoveRules, MakeMoveC4ThenBlackReplies) {
  const MoveList list = GetMoveList(start);
  const Board after = MakeMove(start, list.Moves[1]);
  // StartWith recounts the discs: C4 is placed and D4 turned, which makes White 2 + 2 = 4 and
  // Black 2 - 1 = 1.
  Board expected = StartWith({{3, 4}, {4, 4}}, {});
  expected.ToMove = Black;
  EXPECT_EQ(after, expected);
  EXPECT_EQ(after.WhiteCount, 4);
  EXPECT_EQ(after.BlackCount, 1);
  // Has to be read before the next GetMoveList, which is given a board with Black to move and
  // changes the pieces to match.
  EXPECT_EQ(MoverPiece, White);
  ExpectListIs(GetMoveList(after),
               {Entry(3, 3, {{1, 1, 1}}), Entry(3, 5, {{1, 0, 1}}), Entry(5, 3, {{0, 1, 1}})});
  EXPECT_EQ(MoverPiece, Black);
}

TEST_F(MoveRules, MoveWithSeveralDirections) {
  Board b = StartWith({{5, 4}, {4, 5}, {2, 6}, {4, 6}},
                      {{3, 3}, {3, 4}, {4, 4}, {2, 5}, {3, 5}, {5, 5}});
  // The lists passed to StartWith repeat some discs of the start position; these checks confirm
  // that the position holds ten discs before the later counts build on it.
  ASSERT_EQ(b.WhiteCount, 4);
  ASSERT_EQ(b.BlackCount, 6);
  const MoveList list = GetMoveList(b);
  ExpectListIs(list, {Entry(1, 5, {{1, 0, 2}}), Entry(2, 3, {{1, 1, 1}}),
                      Entry(2, 4, {{0, 1, 1}, {1, 0, 2}, {1, 1, 1}}), Entry(4, 3, {{0, 1, 1}}),
                      Entry(5, 3, {{-1, 1, 2}}), Entry(5, 6, {{0, -1, 1}}),
                      Entry(6, 4, {{-1, 1, 1}}), Entry(6, 5, {{-1, 0, 1}})});
  // Slot 3 is B4. Down it turns B5 (closed by B6), to the right C4 and D4 (closed by E4), and
  // diagonally C5 (closed by D6). With four discs turned and one placed, White goes from 4 to 9
  // and Black from 6 to 2.
  const Board after = MakeMove(b, list.Moves[3]);
  Board expected = StartWith({{5, 4}, {4, 5}, {2, 6}, {4, 6}, {2, 4}, {2, 5}, {3, 4}, {4, 4}, {3, 5}},
                             {{3, 3}, {5, 5}});
  expected.ToMove = Black;
  EXPECT_EQ(after, expected);
  EXPECT_EQ(after.WhiteCount, 9);
  EXPECT_EQ(after.BlackCount, 2);
}

TEST_F(MoveRules, PassTurnHandsOverAndClearsTheLastMove) {
  Board b = start;
  b.LastCol = 6;
  b.LastRow = 5;
  const Board passed = PassTurn(b);
  Board expected = start;
  expected.ToMove = Black;
  EXPECT_EQ(passed, expected);
  EXPECT_EQ(MoverPiece, White);
  // Two passes give the turn back to White, but the last move stays cleared, so the result is b
  // without its last move rather than b itself.
  Board twice = b;
  twice.LastCol = 0;
  twice.LastRow = 0;
  EXPECT_EQ(PassTurn(passed), twice);
  // MakeMove hands on the last-move fields as they came: the move made here is C4, yet they still
  // say F5. Whoever plays the move has to record it.
  EXPECT_EQ(MakeMove(b, GetMoveList(b).Moves[1]).LastCol, 6);
  EXPECT_EQ(MakeMove(b, GetMoveList(b).Moves[1]).LastRow, 5);
}

// Single-line situations on an otherwise empty board: what the move at A1
// (White to move) records along row 1.
TEST_F(MoveRules, WalksEndAtEdgesGapsAndOwnDiscs) {
  struct Case {
    const char* row1;  // columns 2..8 of row 1
    int flips;         // 0: A1 is not listed
  } cases[] = {
      {"OOOOOOO", 0},  // run reaches the edge unclosed
      {"OO_X___", 0},  // run broken by an empty square
      {"X______", 0},  // own disc right next to it
      {"OOX____", 2},  {"OOOOOOX", 6},
      {"xX_____", 1},  // any other character counts as an opponent disc
  };
  for (const Case& c : cases) {
    // Starting from the start position keeps White to move; its discs are then cleared so that
    // only row 1 matters.
    Board b = StartWith({}, {});
    for (int col = 1; col <= 8; ++col)
      for (int row = 1; row <= 8; ++row) b.Cells[col][row] = Empty;
    for (int k = 0; k < 7; ++k) b.Cells[k + 2][1] = c.row1[k];
    const MoveList list = GetMoveList(b);
    // A1 comes first in the list order, so if it is listed at all it is in slot 1.
    const bool listed = list.Count > 0 && list.Moves[1].Col == 1 && list.Moves[1].Row == 1;
    if (c.flips == 0) {
      EXPECT_FALSE(listed) << c.row1;
    } else {
      ASSERT_TRUE(listed) << c.row1;
      // The whole entry is compared, so no second direction may appear. For OOX____ the walk turns
      // B1 and C1 and is closed by D1, which gives 2.
      EXPECT_EQ(list.Moves[1], Entry(1, 1, {{1, 0, c.flips}})) << c.row1;
    }
  }
}

TEST_F(MoveRules, NoMoveGivesAnEmptyList) {
  Board empty = start;
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r) empty.Cells[c][r] = Empty;
  ExpectListIs(GetMoveList(empty), {});
  // White only: nothing to bracket.
  const Board whiteOnly = BoardFromRows({"....X...", "....X...", "........", "........",
                                         "........", "........", "...X....", "...X...."},
                                        Black);
  // Black is to move, so the White pairs are runs to be turned, but no Black disc exists to close
  // one.
  ExpectListIs(GetMoveList(whiteOnly), {});
}

TEST_F(MoveRules, InputsStayUnchangedAndListsRepeat) {
  const Board b = StartWith({{5, 4}, {4, 5}, {2, 6}, {4, 6}},
                            {{3, 3}, {3, 4}, {4, 4}, {2, 5}, {3, 5}, {5, 5}});
  const Board keep = b;
  const MoveList first = GetMoveList(b);
  const MoveList second = GetMoveList(b);
  ASSERT_EQ(first.Count, second.Count);
  for (int k = 0; k <= 100; ++k) EXPECT_EQ(first.Moves[k], second.Moves[k]);
  const MoveEntry move = first.Moves[3];
  // The results are dropped on purpose; only the effect on the arguments is of interest.
  MakeMove(b, move);
  PassTurn(b);
  EXPECT_EQ(b, keep);
  EXPECT_EQ(move, first.Moves[3]);
}

// Random games from the start: the counts follow the cells and each move
// turns exactly the discs its directions count.
TEST_F(MoveRules, RandomGamesKeepTheInvariants) {
  const std::vector<Board> games = test_support::RandomGamePositions(12345, 20);
  for (size_t i = 1; i < games.size(); ++i) {
    const Board& b = games[i - 1];
    if (games[i].LastCol == 0) continue;  // a pass, or the start of the next game
    // The game positions hold only the square played, so the full entry is found again by listing
    // the moves of the position before it.
    const MoveList list = GetMoveList(b);
    const MoveEntry* found = nullptr;
    for (int k = 1; k <= list.Count; ++k)
      if (list.Moves[k].Col == games[i].LastCol && list.Moves[k].Row == games[i].LastRow)
        found = &list.Moves[k];
    // Stops the test before the pointer is followed below.
    ASSERT_NE(found, nullptr) << i;
    const MoveEntry& m = *found;
    const Board after = MakeMove(b, m);
    int turned = 0;
    for (int k = 1; k <= m.DirCount; ++k) turned += m.Dirs[k].Flips;
    int white = 0;
    int black = 0;
    int changed = 0;
    for (int c = 1; c <= 8; ++c)
      for (int r = 1; r <= 8; ++r) {
        white += after.Cells[c][r] == White;
        black += after.Cells[c][r] == Black;
        changed += after.Cells[c][r] != b.Cells[c][r];
      }
    ASSERT_EQ(after.WhiteCount, white);
    ASSERT_EQ(after.BlackCount, black);
    // One square is filled and each counted disc changes colour once, since walks in different
    // directions from one square share no squares. A move that turns four discs changes five
    // cells.
    ASSERT_EQ(changed, 1 + turned);
    ASSERT_NE(after.ToMove, b.ToMove);
  }
}

}  // namespace
}  // namespace enginetest
