// The board-range test and the scaling of random bits that the engine and the
// window share.
#include <gtest/gtest.h>

#include <cstdint>

#include "modAI.h"

namespace {

TEST(OnBoardTest, TrueExactlyForColumnsAndRowsOneToEight) {
  for (int col = -2; col <= 10; ++col)
    for (int row = -2; row <= 10; ++row)
      EXPECT_EQ(modAI::OnBoard(col, row), col >= 1 && col <= 8 && row >= 1 && row <= 8)
          << col << ", " << row;
  EXPECT_FALSE(modAI::OnBoard(-32768, 1));
  EXPECT_FALSE(modAI::OnBoard(1, 32767));
}

TEST(RandomScaleTest, TopFiftyThreeBitsFillTheUnitIntervalWithoutReachingOne) {
  using modAI::RandomSource;
  EXPECT_EQ(RandomSource::FromBits(0), 0.0);
  EXPECT_EQ(RandomSource::FromBits(0x7FF), 0.0);  // the low 11 bits do not count
  EXPECT_EQ(RandomSource::FromBits(uint64_t{1} << 11), 0x1.0p-53);
  EXPECT_EQ(RandomSource::FromBits(uint64_t{1} << 63), 0.5);
  EXPECT_EQ(RandomSource::FromBits(UINT64_MAX), 1.0 - 0x1.0p-53);
  EXPECT_LT(RandomSource::FromBits(UINT64_MAX), 1.0);
}

}  // namespace
