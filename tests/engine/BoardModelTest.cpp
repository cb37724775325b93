// The position record, the starting position, the side pieces and the
// game-wide variables.
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

// Taken before main runs, so before any test touches the engine.
struct StartValues {
  // The initialisers read the engine's globals at the moment of construction, so one type serves
  // both as the snapshot before main and, built again later, as a picture of the current state.
  Board current = CurrentBoard;
  bool historyZero = true;
  int16_t historyPos = HistoryPos;
  int16_t historyLast = HistoryLast;
  bool thinking = Thinking;
  std::string white = WhitePlayer;
  std::string black = BlackPlayer;
  uint8_t blackCode = BlackCode;
  uint8_t whiteCode = WhiteCode;
  char mover = MoverPiece;
  char opponent = OpponentPiece;
  bool weightsZero = true;
  // The two arrays are folded into one flag each: a single non-zero weight or changed History
  // board turns its flag false, and the position of the difference is not kept.
  StartValues() {
    for (const Board& b : History) historyZero = historyZero && b == Board{};
    for (int16_t w : SquareWeights) weightsZero = weightsZero && w == 0;
  }
};
const StartValues atProgramStart;

// Compared field by field, and with EXPECT rather than ASSERT, so a failure names the variable and
// the remaining ones are still checked.
void ExpectSameValues(const StartValues& a, const StartValues& b) {
  EXPECT_EQ(a.current, b.current);
  EXPECT_EQ(a.historyZero, b.historyZero);
  EXPECT_EQ(a.historyPos, b.historyPos);
  EXPECT_EQ(a.historyLast, b.historyLast);
  EXPECT_EQ(a.thinking, b.thinking);
  EXPECT_EQ(a.white, b.white);
  EXPECT_EQ(a.black, b.black);
  EXPECT_EQ(a.blackCode, b.blackCode);
  EXPECT_EQ(a.whiteCode, b.whiteCode);
  EXPECT_EQ(a.mover, b.mover);
  EXPECT_EQ(a.opponent, b.opponent);
  EXPECT_EQ(a.weightsZero, b.weightsZero);
}

TEST(GameWideVariables, StartAtZero) {
  EXPECT_EQ(atProgramStart.current, Board{});
  EXPECT_EQ(atProgramStart.current.ToMove, '\0');
  EXPECT_TRUE(atProgramStart.historyZero);
  EXPECT_EQ(atProgramStart.historyPos, 0);
  EXPECT_EQ(atProgramStart.historyLast, 0);
  EXPECT_FALSE(atProgramStart.thinking);
  EXPECT_TRUE(atProgramStart.white.empty());
  EXPECT_TRUE(atProgramStart.black.empty());
  EXPECT_EQ(atProgramStart.blackCode, 0);
  EXPECT_EQ(atProgramStart.whiteCode, 0);
  EXPECT_EQ(atProgramStart.mover, '\0');
  EXPECT_EQ(atProgramStart.opponent, '\0');
  EXPECT_TRUE(atProgramStart.weightsZero);
}

// After a game's worth of changes every variable is back at its value from
// before main, and the evaluation agrees with the zeroed weights.
TEST(GameWideVariables, ResetGameStateRestoresTheStart) {
  // NewBoard also fills the square weights and sets the side pieces, so those are changed from
  // their start values as well.
  const Board start = NewBoard();
  CurrentBoard = MakeMove(start, GetMoveList(start).Moves[1]);
  for (Board& b : History) b = start;
  HistoryPos = 7;
  HistoryLast = 9;
  Thinking = true;
  WhitePlayer = "Human";
  BlackPlayer = "Computer";
  BlackCode = 2;
  WhiteCode = 1;
  SwapSides();
  const Board corner = BoardFromRows({"X.......", "........", "........", "........", "........",
                                      "........", "........", "........"},
                                     White);
  // Checked before the reset, so that the 0 expected afterwards can only come from cleared
  // weights: White has code 1 and A1 weighs 50.
  ASSERT_EQ(EvaluateBoard(corner), 50);  // its weight; the edge pattern gives 0

  ResetGameState();
  // StartValues{} reads the globals anew here, after the reset.
  ExpectSameValues(StartValues{}, atProgramStart);
  // The reset has zeroed the codes too. With code 0 the corner disc would count as empty and score
  // 0 whatever the weights were, so the codes must be set again for the next check to mean
  // anything.
  BlackCode = 2;
  WhiteCode = 1;
  EXPECT_EQ(EvaluateBoard(corner), 0);
}

TEST(Records, AreFixedSizePlainValues) {
  static_assert(std::is_trivially_copyable_v<Board>);
  static_assert(std::is_trivially_copyable_v<MoveList>);
  // 9 x 9 cells, so columns and rows 1 to 8 index directly and row 0 and column 0 are spare. In
  // the same way Moves has slot 0 plus 100 entries, and Dirs slot 0 plus the eight directions.
  static_assert(sizeof(Board::Cells) == 81);
  static_assert(sizeof(MoveList::Moves) / sizeof(MoveEntry) == 101);
  static_assert(sizeof(MoveEntry::Dirs) / sizeof(FlipDir) == 9);
  static_assert(offsetof(Board, Cells) < offsetof(Board, LastCol) &&
                offsetof(Board, LastCol) < offsetof(Board, LastRow) &&
                offsetof(Board, LastRow) < offsetof(Board, ToMove) &&
                offsetof(Board, ToMove) < offsetof(Board, WhiteCount) &&
                offsetof(Board, WhiteCount) < offsetof(Board, BlackCount));
  Board a = NewBoard();
  Board b = a;
  // The cells live inside the record, so a write to the copy must not show in the board it was
  // copied from.
  b.Cells[1][1] = White;
  EXPECT_EQ(a.Cells[1][1], Empty);
  EXPECT_EQ(b.Cells[1][1], White);
}

TEST(NewBoard, BuildsTheStartPosition) {
  SwapSides();
  const Board b = NewBoard();
  EXPECT_EQ(MoverPiece, White);
  EXPECT_EQ(OpponentPiece, Black);
  for (int c = 0; c <= 8; ++c) {
    for (int r = 0; r <= 8; ++r) {
      char expected = Empty;
      // The later conditions override the earlier ones. The spare row and column hold the null
      // character, not Empty.
      if (c == 0 || r == 0) expected = '\0';
      if ((c == 4 && r == 4) || (c == 5 && r == 5)) expected = Black;
      if ((c == 4 && r == 5) || (c == 5 && r == 4)) expected = White;
      EXPECT_EQ(b.Cells[c][r], expected) << c << "," << r;
    }
  }
  EXPECT_EQ(b.ToMove, White);
  EXPECT_EQ(b.WhiteCount, 2);
  EXPECT_EQ(b.BlackCount, 2);
  EXPECT_EQ(b.LastCol, 0);
  EXPECT_EQ(b.LastRow, 0);
  // Leaves Black as the mover, so the next NewBoard has to put White back itself while building an
  // equal board.
  SwapSides();
  EXPECT_EQ(NewBoard(), b);
  EXPECT_EQ(MoverPiece, White);
}

TEST(NewBoard, FillsTheSquareWeights) {
  // Every weight becomes 0x5555, or 21845, which is not in the table below, so an element NewBoard
  // fails to write is noticed.
  std::memset(SquareWeights, 0x55, sizeof SquareWeights);
  NewBoard();
  const int16_t expectedRows[8][8] = {
      {50, 4, 16, 12, 12, 16, 4, 50},     {4, -30, -4, -5, -5, -4, -30, 4},
      {16, -4, 1, 0, 0, 1, -4, 16},       {12, -5, 0, 0, 0, 0, -5, 12},
      {12, -5, 0, 0, 0, 0, -5, 12},       {16, -4, 1, 0, 0, 1, -4, 16},
      {4, -30, -4, -5, -5, -4, -30, 4},   {50, 4, 16, 12, 12, 16, 4, 50},
  };
  // The weights are stored column after column: D2 is column 4, row 2, so index 3 * 8 + 1 = 25,
  // and its expected value is expectedRows[1][3], which is -5.
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r)
      EXPECT_EQ(SquareWeights[(c - 1) * 8 + (r - 1)], expectedRows[r - 1][c - 1]);
}

TEST(SwapSides, ExchangesAndTwiceRestores) {
  // Gives the two pieces different values first; exchanging the zeroed pieces of a reset engine
  // would show nothing.
  NewBoard();
  SwapSides();
  EXPECT_EQ(MoverPiece, Black);
  EXPECT_EQ(OpponentPiece, White);
  SwapSides();
  EXPECT_EQ(MoverPiece, White);
  EXPECT_EQ(OpponentPiece, Black);
}

// Each rule routine brings the pieces in line with its board once, and
// MakeMove and PassTurn leave them naming the side that was to move.
TEST(SideSync, EveryRuleRoutineSynchronisesOnce) {
  const std::function<void(const Board&)> routines[] = {
      [](const Board& b) { GetMoveList(b); },
      [](const Board& b) { MakeMove(b, GetMoveList(b).Moves[1]); },
      [](const Board& b) { PassTurn(b); },
  };
  for (const auto& routine : routines) {
    Board b = NewBoard();
    // NewBoard has just made White the mover, so the board and the pieces now disagree and the
    // routine has to exchange them.
    b.ToMove = Black;
    routine(b);
    EXPECT_EQ(MoverPiece, Black);
    EXPECT_EQ(OpponentPiece, White);
    // The pieces already agree with the board this time. A routine that exchanged them without
    // looking would make White the mover again.
    routine(b);
    EXPECT_EQ(MoverPiece, Black);
  }
  const Board s = NewBoard();
  // The returned board has Black to move while MoverPiece still says White; the two agree again
  // only when a rule routine is given the new board.
  EXPECT_EQ(MakeMove(s, GetMoveList(s).Moves[1]).ToMove, Black);
  EXPECT_EQ(MoverPiece, White);
  EXPECT_EQ(PassTurn(s).ToMove, Black);
  EXPECT_EQ(MoverPiece, White);
}

}  // namespace
}  // namespace enginetest
