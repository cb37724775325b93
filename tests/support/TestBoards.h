#pragma once
// Positions for the tests: a board from rows of text, a move played as the
// main window plays it, and every position of random games.

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "modAI.h"

namespace modAI {

// How a failed comparison shows a position: its rows, row 1 first, then the
// side to move, the last move and the counts.
inline void PrintTo(const Board& b, std::ostream* os) {
  for (int row = 1; row <= 8; ++row) {
    *os << (row == 1 ? "{" : " ");
    for (int col = 1; col <= 8; ++col) *os << b.Cells[col][row];
  }
  *os << " ToMove " << b.ToMove << " Last " << b.LastCol << "," << b.LastRow << " X "
      << b.WhiteCount << " O " << b.BlackCount << "}";
}

inline void PrintTo(const MoveEntry& m, std::ostream* os) {
  *os << "{" << m.Col << "," << m.Row << " dirs";
  for (int k = 1; k <= m.DirCount && k <= 8; ++k)
    *os << " " << m.Dirs[k].DX << "," << m.Dirs[k].DY << "x" << int(m.Dirs[k].Flips);
  *os << "}";
}

}  // namespace modAI

namespace test_support {

// A position from eight rows of eight characters, row 1 first and column 1
// leftmost: '.' is an empty square, any other character goes in as it is
// ('X' White, 'O' Black, '_' empty too). The counts are those of the 'X' and
// 'O' squares; row 0, column 0 and the last move are zero.
inline modAI::Board BoardFromRows(const std::vector<std::string>& rows, char toMove) {
  modAI::Board b{};
  for (int col = 1; col <= 8; ++col)
    for (int row = 1; row <= 8; ++row) {
      const char c = rows.at(size_t(row - 1)).at(size_t(col - 1));
      b.Cells[col][row] = c == '.' ? modAI::Empty : c;
      if (c == modAI::White) ++b.WhiteCount;
      if (c == modAI::Black) ++b.BlackCount;
    }
  b.ToMove = toMove;
  return b;
}

// A board of empty squares.
inline modAI::Board EmptyBoard(char toMove) {
  return BoardFromRows(std::vector<std::string>(8, "........"), toMove);
}

// The position after the legal move at (col, row), with the last-move fields
// set as the main window sets them; the position unchanged when the move is
// not legal.
inline modAI::Board Play(const modAI::Board& board, int col, int row) {
  const modAI::MoveList list = modAI::GetMoveList(board);
  for (int i = 1; i <= list.Count; ++i) {
    if (list.Moves[i].Col == col && list.Moves[i].Row == row) {
      modAI::Board next = modAI::MakeMove(board, list.Moves[i]);
      next.LastCol = static_cast<int16_t>(col);
      next.LastRow = static_cast<int16_t>(row);
      return next;
    }
  }
  return board;
}

// Every position of `games` games of random legal moves from the start
// (White first in the even-numbered games, Black in the odd), each game from
// its start position to its last, passes included; the same for the same
// seed.
inline std::vector<modAI::Board> RandomGamePositions(unsigned seed, int games) {
  std::mt19937 random(seed);
  std::vector<modAI::Board> positions;
  for (int g = 0; g < games; ++g) {
    modAI::Board board = modAI::NewBoard();
    if (g % 2 == 1) board.ToMove = modAI::Black;
    positions.push_back(board);
    for (int passes = 0; passes < 2;) {
      const modAI::MoveList list = modAI::GetMoveList(board);
      if (list.Count == 0) {
        board = modAI::PassTurn(board);
        ++passes;
      } else {
        const modAI::MoveEntry& move = list.Moves[1 + random() % unsigned(list.Count)];
        board = Play(board, move.Col, move.Row);
        passes = 0;
      }
      positions.push_back(board);
    }
    positions.pop_back();  // the second pass only proves the game over
  }
  return positions;
}

}  // namespace test_support
