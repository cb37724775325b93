// Legal moves, making a move and passing.
#include "SquareBits.h"
#include "EngineInternal.h"

namespace modAI {

namespace {

// The directions in list order, DX outer and DY inner, (0, 0) left out: it
// never records anything.
constexpr int kDX[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int kDY[8] = {-1, 0, 1, -1, 1, -1, 0, 1};

// Index into kDX/kDY of a step, or -1 for (0, 0) and steps beyond one square.
inline int DirectionIndex(int dx, int dy) {
  if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return -1;
  constexpr int index[3][3] = {{0, 1, 2}, {3, -1, 4}, {5, 6, 7}};
  return index[dx + 1][dy + 1];
}

// How many squares lie beyond each square in each direction before the edge.
struct Rays {
  int8_t length[64][8];
};
constexpr Rays BuildRays() {
  Rays t{};
  for (int square = 0; square < 64; ++square)
    for (int k = 0; k < 8; ++k) {
      int n = 0;
      int x = square / 8 + 1 + kDX[k];
      int y = square % 8 + 1 + kDY[k];
      while (OnBoard(x, y)) {
        ++n;
        x += kDX[k];
        y += kDY[k];
      }
      t.length[square][k] = static_cast<int8_t>(n);
    }
  return t;
}
constexpr Rays kRays = BuildRays();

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

// The squares of b that hold the mover's piece.
inline uint64_t MoverSquares(const Board& b, const SquareSets& sets, char mover) {
  if (mover == White) return sets.white;
  if (mover == Black) return sets.black;
  return bits::SquaresHolding(b, mover, mover).a;
}

// Per direction, the squares that record it; returns their union.
uint64_t RecordingSquares(const Board& b, const SquareSets& sets, uint64_t (&byDir)[8]) {
  SyncSides(b);
  const uint64_t empty = sets.empty;
  const uint64_t mover = MoverSquares(b, sets, MoverPiece) & ~empty;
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

// Fills Count and, per move, Col, Row, DirCount and DX, DY of Dirs
// 1..DirCount; with flips also the number of discs each direction brackets.
template <bool withFlips>
void FillMoves(const Board& b, const SquareSets& sets, MoveList& list) {
  uint64_t byDir[8];
  uint8_t slotOf[64];
  int16_t count = 0;
  for (uint64_t all = RecordingSquares(b, sets, byDir); all; all &= all - 1) {
    const int square = std::countr_zero(all);
    MoveEntry& e = list.Moves[++count];
    e.Col = static_cast<int16_t>(square / 8 + 1);
    e.Row = static_cast<int16_t>(square % 8 + 1);
    e.DirCount = 0;
    slotOf[square] = static_cast<uint8_t>(count);
  }
  list.Count = count;
  // Direction by direction, so each move gets its directions in list order.
  for (int k = 0; k < 8; ++k) {
    for (uint64_t squares = byDir[k]; squares; squares &= squares - 1) {
      const int square = std::countr_zero(squares);
      MoveEntry& e = list.Moves[slotOf[square]];
      FlipDir& d = e.Dirs[++e.DirCount];
      d.DX = static_cast<int16_t>(kDX[k]);
      d.DY = static_cast<int16_t>(kDY[k]);
      if constexpr (withFlips) {
        int n = 0;
        int x = e.Col + kDX[k];
        int y = e.Row + kDY[k];
        while (b.Cells[x][y] != MoverPiece) {  // the mask found the closing disc
          ++n;
          x += kDX[k];
          y += kDY[k];
        }
        d.Flips = static_cast<uint8_t>(n);
      }
    }
  }
}

// The counts after the mover placed `placed` discs and turned `turned` of the
// other side's; a mover that is neither side changes no count.
inline void CountMove(Board& nb, char mover, int placed, int turned) {
  if (mover == Black) {
    nb.BlackCount = static_cast<int16_t>(nb.BlackCount + placed + turned);
    nb.WhiteCount = static_cast<int16_t>(nb.WhiteCount - turned);
  } else if (mover == White) {
    nb.WhiteCount = static_cast<int16_t>(nb.WhiteCount + placed + turned);
    nb.BlackCount = static_cast<int16_t>(nb.BlackCount - turned);
  }
}

// MakeMove on square sets: the same walks, each ending at the edge or at a
// square that holds the mover's disc (also one this move has just turned).
// The cells of b are only read; the squares that change go to the sets, and
// to nb when it is given.
template <bool withBoard>
inline void PlayInto(const Board& b, const SquareSets& sets, const MoveEntry& m, Board* nb,
                     SquareSets& next) {
  if constexpr (withBoard) *nb = b;
  SyncSides(b);
  const char mover = MoverPiece;
  uint64_t changed = 0;
  int placed = 0;
  int turned = 0;
  if (OnBoard(m.Col, m.Row)) {
    const int square = (m.Col - 1) * 8 + (m.Row - 1);
    if constexpr (withBoard) nb->Cells[m.Col][m.Row] = mover;
    changed = uint64_t{1} << square;
    placed = 1;
    uint64_t stop = MoverSquares(b, sets, mover) | changed;
    const int dirs = m.DirCount < 0 ? 0 : (m.DirCount > 8 ? 8 : m.DirCount);
    for (int k = 1; k <= dirs; ++k) {
      const int dx = m.Dirs[k].DX;
      const int dy = m.Dirs[k].DY;
      const int dir = DirectionIndex(dx, dy);
      if (dir < 0) continue;  // (0, 0) meets the placed disc; longer steps leave at once
      const int offset = 8 * dx + dy;
      int at = square;
      for (int n = kRays.length[square][dir]; n > 0; --n) {
        at += offset;
        const uint64_t bit = uint64_t{1} << at;
        if (stop & bit) break;
        stop |= bit;
        changed |= bit;
        ++turned;
        if constexpr (withBoard) nb->Cells[at / 8 + 1][at % 8 + 1] = mover;
      }
    }
  }
  next.empty = mover == Empty ? sets.empty | changed : sets.empty & ~changed;
  next.white = mover == White ? sets.white | changed : sets.white & ~changed;
  next.black = mover == Black ? sets.black | changed : sets.black & ~changed;
  if constexpr (withBoard) {
    CountMove(*nb, mover, placed, turned);
    nb->ToMove = OpponentPiece;
  }
}

}  // namespace

SquareSets SquareSetsOf(const Board& b) {
  SquareSets s{0, 0, 0};
  for (int col = 1; col <= 8; ++col) {
    const uint64_t v = bits::ColumnBytes(b, col);
    const int shift = (col - 1) * 8;
    s.empty |= static_cast<uint64_t>(bits::BytesEqual(v, Empty)) << shift;
    s.white |= static_cast<uint64_t>(bits::BytesEqual(v, White)) << shift;
    s.black |= static_cast<uint64_t>(bits::BytesEqual(v, Black)) << shift;
  }
  return s;
}

MoveList GetMoveList(const Board& b) {
  MoveList list{};
  FillMoves<true>(b, SquareSetsOf(b), list);
  return list;
}

void ListMovesLean(const Board& b, const SquareSets& sets, MoveList& list) {
  FillMoves<false>(b, sets, list);
}

// An entry the move list did not offer is played as far as the board
// allows: a square off the board places nothing, at most eight directions
// are walked, and every walk stops at the edge.
Board MakeMove(const Board& b, const MoveEntry& m) {
  Board nb = b;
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
  CountMove(nb, mover, placed, turned);
  nb.ToMove = OpponentPiece;
  return nb;
}

void MakeMoveLean(const Board& b, const SquareSets& sets, const MoveEntry& m, Board* nb,
                  SquareSets& next) {
  if (nb)
    PlayInto<true>(b, sets, m, nb, next);
  else
    PlayInto<false>(b, sets, m, nullptr, next);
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
