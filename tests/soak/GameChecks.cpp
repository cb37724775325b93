/*
 * Checks recorded positions and whole games against the rules of Reversi and returns failures that
 * picture the boards involved. Legal moves are worked out here by a plain search along lines, so
 * the engine's move list is compared with a second opinion; disc counts are likewise recounted
 * from the squares. What a move or a pass does to the board is taken from the engine's own
 * MakeMove and PassTurn. CheckHistoryIsOneGame ties the checks together by walking modAI::History
 * from its first entry to its last, so the game must already be finished when it is called.
 */
#include "GameChecks.h"

#include <set>
#include <sstream>
#include <utility>

namespace soak_test {

using modAI::Board;
using Square = std::pair<int, int>;

namespace {

// Whatever is not White gives White, an empty square included, so pass only a side.
char Other(char side) { return side == modAI::White ? modAI::Black : modAI::White; }

bool OnBoard(int col, int row) { return col >= 1 && col <= 8 && row >= 1 && row <= 8; }

// The plain rules: an empty square from which some line runs over one or more
// discs of the other side and ends on one of the mover's.
bool Legal(const Board& b, int col, int row, char mover) {
  if (b.Cells[col][row] != modAI::Empty) return false;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      int c = col + dx, r = row + dy, run = 0;
      // OnBoard has to come first, as it keeps the index into Cells within 1 to 8. For a move at
      // (3, 4) with the other side on (4, 4) and the mover on (5, 4), the step (1, 0) counts run =
      // 1, stops at column 5 and makes the move legal.
      while (OnBoard(c, r) && b.Cells[c][r] == Other(mover)) {
        c += dx;
        r += dy;
        ++run;
      }
      // run > 0 turns down a neighbouring disc of the mover's own, and OnBoard is asked again
      // because the line may have run off the edge.
      if (run > 0 && OnBoard(c, r) && b.Cells[c][r] == mover) return true;
    }
  }
  return false;
}

std::set<Square> RuleSquares(const Board& b) {
  std::set<Square> squares;
  for (int col = 1; col <= 8; ++col)
    for (int row = 1; row <= 8; ++row)
      if (Legal(b, col, row, b.ToMove)) squares.emplace(col, row);
  return squares;
}

std::set<Square> EngineSquares(const Board& b) {
  const modAI::MoveList list = modAI::GetMoveList(b);
  std::set<Square> squares;
  for (int i = 1; i <= list.Count; ++i) squares.emplace(list.Moves[i].Col, list.Moves[i].Row);
  return squares;
}

// Column 3, row 4 becomes "C4 ". Without squares the text is "none", with no space after it.
std::string Names(const std::set<Square>& squares) {
  std::string text;
  for (const auto& [col, row] : squares) {
    text += char('A' + col - 1);
    text += char('0' + row);
    text += ' ';
  }
  return text.empty() ? "none" : text;
}

}  // namespace

std::string Picture(const Board& b) {
  std::ostringstream out;
  // Cells is indexed by column first, so the outer loop goes over rows to print the board as it is
  // seen.
  for (int row = 1; row <= 8; ++row) {
    for (int col = 1; col <= 8; ++col) out << b.Cells[col][row];
    out << '\n';
  }
  out << "to move '" << b.ToMove << "', White " << b.WhiteCount << ", Black " << b.BlackCount
      << ", last (" << b.LastCol << ", " << b.LastRow << ")\n";
  return out.str();
}

::testing::AssertionResult SamePosition(const Board& expected, const Board& actual) {
  // The last move is part of the position here, so two boards with the same discs still differ if
  // they were reached by different moves.
  bool same = expected.ToMove == actual.ToMove && expected.WhiteCount == actual.WhiteCount &&
              expected.BlackCount == actual.BlackCount && expected.LastCol == actual.LastCol &&
              expected.LastRow == actual.LastRow;
  for (int col = 1; col <= 8; ++col)
    for (int row = 1; row <= 8; ++row) same = same && expected.Cells[col][row] == actual.Cells[col][row];
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected\n" << Picture(expected) << "but found\n"
                                       << Picture(actual);
}

::testing::AssertionResult CountsMatchSquares(const Board& b) {
  int white = 0, black = 0;
  for (int col = 1; col <= 8; ++col) {
    for (int row = 1; row <= 8; ++row) {
      white += b.Cells[col][row] == modAI::White;
      black += b.Cells[col][row] == modAI::Black;
    }
  }
  if (white == b.WhiteCount && black == b.BlackCount) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the squares hold " << white << " White and " << black
                                       << " Black discs in\n" << Picture(b);
}

::testing::AssertionResult MoveListFollowsTheRules(const Board& b) {
  const std::set<Square> engine = EngineSquares(b);
  const std::set<Square> rules = RuleSquares(b);
  if (engine == rules) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "GetMoveList offers " << Names(engine)
                                       << "where the rules allow " << Names(rules) << "in\n"
                                       << Picture(b);
}

::testing::AssertionResult OneMoveOrPass(const Board& before, const Board& after) {
  const modAI::MoveList list = modAI::GetMoveList(before);
  // With no legal move the only valid successor is the passed board, compared in full.
  if (list.Count == 0) {
    const ::testing::AssertionResult passed = SamePosition(modAI::PassTurn(before), after);
    if (passed) return passed;
    return ::testing::AssertionFailure() << "the side to move had no move, so a pass was due: "
                                         << passed.message();
  }
  for (int i = 1; i <= list.Count; ++i) {
    const modAI::MoveEntry& move = list.Moves[i];
    // The last move stored in the later position tells which legal move to replay, so a wrong last
    // move fails even if the discs are right.
    if (move.Col != after.LastCol || move.Row != after.LastRow) continue;
    Board expected = modAI::MakeMove(before, move);
    // SamePosition compares the last move too, so it is filled in before the boards are compared.
    expected.LastCol = move.Col;
    expected.LastRow = move.Row;
    return SamePosition(expected, after);
  }
  return ::testing::AssertionFailure() << "no legal move of\n" << Picture(before) << "leads to\n"
                                       << Picture(after);
}

bool GameOver(const Board& b) {
  // One side without a move only has to pass; the game ends when the other side, asked through
  // PassTurn, has none either.
  return modAI::GetMoveList(b).Count == 0 && modAI::GetMoveList(modAI::PassTurn(b)).Count == 0;
}

void CheckHistoryIsOneGame(char firstMover) {
  ASSERT_GE(modAI::HistoryLast, 2);
  ASSERT_LE(modAI::HistoryLast, 100);
  EXPECT_EQ(modAI::HistoryPos, modAI::HistoryLast);

  Board start = modAI::NewBoard();
  start.ToMove = firstMover;
  EXPECT_TRUE(SamePosition(start, modAI::History[1])) << "History(1)";

  for (int i = 1; i <= modAI::HistoryLast; ++i) {
    const Board& b = modAI::History[i];
    ASSERT_TRUE(CountsMatchSquares(b)) << "History(" << i << ")";
    // GameOver below relies on GetMoveList, so the list is checked against the rules first.
    ASSERT_TRUE(MoveListFollowsTheRules(b)) << "History(" << i << ")";
    if (i > 1) {
      ASSERT_TRUE(OneMoveOrPass(modAI::History[i - 1], b)) << "History(" << i << ")";
    }
    const bool last = i == modAI::HistoryLast;
    // This works both ways: the last position must be finished, and no earlier one may be, so a
    // game that stops early or runs on fails.
    ASSERT_EQ(GameOver(b), last) << "History(" << i << ") of " << modAI::HistoryLast << ":\n"
                                 << Picture(b);
  }
}

}  // namespace soak_test
