// Legal moves, making a move and passing.
#include "Internal.h"

namespace modAI {

MoveList GetMoveList(const Board& b) {
  SyncSides(b);
  MoveList list{};
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      if (b.Cells[c][r] != Empty) continue;
      MoveEntry entry{};
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          int n = 0;
          int x = c;
          int y = r;
          for (;;) {
            x += dx;
            y += dy;
            if (!OnBoard(x, y)) break;
            const char cell = b.Cells[x][y];
            if (cell == Empty) break;
            if (cell == MoverPiece) {
              if (n > 0) {
                ++entry.DirCount;
                FlipDir& d = entry.Dirs[entry.DirCount];
                d.DX = static_cast<int16_t>(dx);
                d.DY = static_cast<int16_t>(dy);
                d.Flips = static_cast<uint8_t>(n);
              }
              break;
            }
            ++n;
          }
        }
      }
      if (entry.DirCount > 0) {
        ++list.Count;
        entry.Col = static_cast<int16_t>(c);
        entry.Row = static_cast<int16_t>(r);
        list.Moves[list.Count] = entry;
      }
    }
  }
  return list;
}

// An entry the move list did not offer is played as far as the board allows:
// a square off the board places nothing, at most eight directions are
// walked, and every walk stops at the edge.
Board MakeMove(const Board& b, const MoveEntry& m) {
  Board nb = b;
  SyncSides(b);
  int gain = 0;
  int loss = 0;
  if (OnBoard(m.Col, m.Row)) {
    nb.Cells[m.Col][m.Row] = MoverPiece;
    gain = 1;
    const int dirs = m.DirCount < 0 ? 0 : (m.DirCount > 8 ? 8 : m.DirCount);
    for (int k = 1; k <= dirs; ++k) {
      const int dx = m.Dirs[k].DX;
      const int dy = m.Dirs[k].DY;
      int x = m.Col + dx;
      int y = m.Row + dy;
      while (OnBoard(x, y) && nb.Cells[x][y] != MoverPiece) {
        nb.Cells[x][y] = MoverPiece;
        ++gain;
        --loss;
        x += dx;
        y += dy;
      }
    }
  }
  if (MoverPiece == Black) {
    nb.BlackCount = static_cast<int16_t>(nb.BlackCount + gain);
    nb.WhiteCount = static_cast<int16_t>(nb.WhiteCount + loss);
  } else if (MoverPiece == White) {
    nb.WhiteCount = static_cast<int16_t>(nb.WhiteCount + gain);
    nb.BlackCount = static_cast<int16_t>(nb.BlackCount + loss);
  }
  nb.ToMove = OpponentPiece;
  return nb;
}

Board PassTurn(const Board& b) {
  Board nb = b;
  SyncSides(b);
  nb.ToMove = OpponentPiece;
  nb.LastCol = 0;
  nb.LastRow = 0;
  return nb;
}

}  // namespace modAI
