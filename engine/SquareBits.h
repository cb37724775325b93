#pragma once
// Square sets as 64-bit masks: bit (column - 1) * 8 + (row - 1), so each
// byte is one column with row 1 in its lowest bit, and ascending bits run in
// list order (column outer, row inner).

#include <bit>
#include <cstdint>
#include <cstring>

#include "modAI.h"

namespace modAI::bits {

constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHigh = 0x8080808080808080ull;
constexpr uint64_t kOnes = 0x0101010101010101ull;

// Bit r of the result is set when byte r of v equals ch.
inline unsigned BytesEqual(uint64_t v, char ch) {
  const uint64_t y = v ^ (kOnes * static_cast<unsigned char>(ch));
  const uint64_t nonzero = ((y & kLow7) + kLow7) | y;
  const uint64_t zeroHigh = ~nonzero & kHigh;
  return static_cast<unsigned>(((zeroHigh >> 7) * 0x0102040810204080ull) >> 56);
}

// The eight cells of rows 1..8 of one column, row 1 in the lowest byte.
inline uint64_t ColumnBytes(const Board& b, int col) {
  uint64_t v;
  std::memcpy(&v, &b.Cells[col][1], 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// The squares of board that hold a, and those that hold b.
struct TwoMasks {
  uint64_t a;
  uint64_t b;
};
inline TwoMasks SquaresHolding(const Board& board, char a, char b) {
  TwoMasks m{0, 0};
  for (int col = 1; col <= 8; ++col) {
    const uint64_t v = ColumnBytes(board, col);
    m.a |= static_cast<uint64_t>(BytesEqual(v, a)) << ((col - 1) * 8);
    m.b |= static_cast<uint64_t>(BytesEqual(v, b)) << ((col - 1) * 8);
  }
  return m;
}

// Gathers bit 0 of every byte into the eight bits of the result (byte k to
// bit k): one row read across the columns.
inline unsigned RowBits(uint64_t m) {
  return static_cast<unsigned>(((m & kOnes) * 0x0102040810204080ull) >> 56);
}

}  // namespace modAI::bits
