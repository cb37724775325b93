// Legal moves, making a move and passing.
#include "Bits.h"
#include "Internal.h"

namespace modAI {

namespace {

// The directions in list order, DX outer and DY inner, (0, 0) left out: it
// never records anything.
constexpr int kDX[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int kDY[8] = {-1, 0, 1, -1, 1, -1, 0, 1};

// The empty squares from which a walk in (DX, DY) crosses one or more
// "other" squares and ends on a mover's disc.
template <int DX, int DY>
inline uint64_t WalksThatRecord(uint64_t mover, uint64_t other, uint64_t empty) {
  constexpr int offset = 8 * DX + DY;  // bit distance to the next square
  constexpr uint64_t rowsWithNext = DY == 1    ? 0x7F7F7F7F7F7F7F7Full
                                    : DY == -1 ? 0xFEFEFEFEFEFEFEFEull
                                               : ~0ull;
  // The squares whose next square in (DX, DY) is in x.
  auto before = [](uint64_t x) {
    if constexpr (offset > 0)
      return (x >> offset) & rowsWithNext;
    else
      return (x << -offset) & rowsWithNext;
  };
  uint64_t run = before(mover) & other;
  run |= before(run) & other;
  run |= before(run) & other;
  run |= before(run) & other;
  run |= before(run) & other;
  run |= before(run) & other;
  return before(run) & empty;
}

// Per direction, the squares that record it; returns their union.
uint64_t RecordingSquares(const Board& b, uint64_t (&byDir)[8]) {
  SyncSides(b);
  const bits::TwoMasks m = bits::SquaresHolding(b, Empty, MoverPiece);
  const uint64_t empty = m.a;
  const uint64_t mover = m.b & ~empty;
  const uint64_t other = ~(empty | mover);
  byDir[0] = WalksThatRecord<-1, -1>(mover, other, empty);
  byDir[1] = WalksThatRecord<-1, 0>(mover, other, empty);
  byDir[2] = WalksThatRecord<-1, 1>(mover, other, empty);
  byDir[3] = WalksThatRecord<0, -1>(mover, other, empty);
  byDir[4] = WalksThatRecord<0, 1>(mover, other, empty);
  byDir[5] = WalksThatRecord<1, -1>(mover, other, empty);
  byDir[6] = WalksThatRecord<1, 0>(mover, other, empty);
  byDir[7] = WalksThatRecord<1, 1>(mover, other, empty);
  uint64_t all = 0;
  for (uint64_t d : byDir) all |= d;
  return all;
}

// Fills Col, Row, DirCount and DX, DY of Dirs 1..DirCount; with flips also
// counts the discs each direction brackets. Returns the number of moves.
template <bool withFlips>
int16_t FillMoves(const Board& b, MoveList& list) {
  uint64_t byDir[8];
  uint64_t all = RecordingSquares(b, byDir);
  int16_t count = 0;
  while (all) {
    const int square = std::countr_zero(all);
    all &= all - 1;
    MoveEntry& e = list.Moves[++count];
    const int col = square / 8 + 1;
    const int row = square % 8 + 1;
    e.Col = static_cast<int16_t>(col);
    e.Row = static_cast<int16_t>(row);
    int16_t dirs = 0;
    for (int k = 0; k < 8; ++k) {
      if (!((byDir[k] >> square) & 1)) continue;
      FlipDir& d = e.Dirs[++dirs];
      d.DX = static_cast<int16_t>(kDX[k]);
      d.DY = static_cast<int16_t>(kDY[k]);
      if constexpr (withFlips) {
        int n = 0;
        int x = col + kDX[k];
        int y = row + kDY[k];
        while (OnBoard(x, y) && b.Cells[x][y] != MoverPiece) {
          ++n;
          x += kDX[k];
          y += kDY[k];
        }
        d.Flips = static_cast<uint8_t>(n);
      }
    }
    e.DirCount = dirs;
  }
  list.Count = count;
  return count;
}

// An entry the move list did not offer is played as far as the board
// allows: a square off the board places nothing, at most eight directions
// are walked, and every walk stops at the edge.
inline void PlayInto(const Board& b, const MoveEntry& m, Board& nb) {
  nb = b;
  SyncSides(b);
  const char mover = MoverPiece;
  int placed = 0;
  int turned = 0;
  if (OnBoard(m.Col, m.Row)) {
    nb.Cells[m.Col][m.Row] = mover;
    placed = 1;
    const int dirs = m.DirCount < 0 ? 0 : (m.DirCount > 8 ? 8 : m.DirCount);
    for (int k = 1; k <= dirs; ++k) {
      const int dx = m.Dirs[k].DX;
      const int dy = m.Dirs[k].DY;
      int x = m.Col + dx;
      int y = m.Row + dy;
      while (OnBoard(x, y) && nb.Cells[x][y] != mover) {
        nb.Cells[x][y] = mover;
        ++turned;
        x += dx;
        y += dy;
      }
    }
  }
  if (mover == Black) {
    nb.BlackCount = static_cast<int16_t>(nb.BlackCount + placed + turned);
    nb.WhiteCount = static_cast<int16_t>(nb.WhiteCount - turned);
  } else if (mover == White) {
    nb.WhiteCount = static_cast<int16_t>(nb.WhiteCount + placed + turned);
    nb.BlackCount = static_cast<int16_t>(nb.BlackCount - turned);
  }
  nb.ToMove = OpponentPiece;
}

}  // namespace

MoveList GetMoveList(const Board& b) {
  MoveList list{};
  FillMoves<true>(b, list);
  return list;
}

void ListMovesLean(const Board& b, MoveList& list) { FillMoves<false>(b, list); }

Board MakeMove(const Board& b, const MoveEntry& m) {
  Board nb;
  PlayInto(b, m, nb);
  return nb;
}

void MakeMoveLean(const Board& b, const MoveEntry& m, Board& nb) { PlayInto(b, m, nb); }

Board PassTurn(const Board& b) {
  Board nb = b;
  SyncSides(b);
  nb.ToMove = OpponentPiece;
  nb.LastCol = 0;
  nb.LastRow = 0;
  return nb;
}

}  // namespace modAI
