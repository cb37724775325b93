#pragma once
// Positions for the saved-game tests, made with the engine's own rules.

#include <QByteArray>
#include <random>
#include <vector>

#include "SavedGameFile.h"
#include "modAI.h"

namespace savedgames_test {

// The position after playing the legal move at (col, row), with the last-move
// fields set as the window sets them.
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

// Every position of a few games of random legal moves, passes included.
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

inline bool SameBoard(const modAI::Board& a, const modAI::Board& b) {
  return SavedGameFile::EncodeRecord(a) == SavedGameFile::EncodeRecord(b);
}

}  // namespace savedgames_test
