// The static evaluation: square weights plus four edge patterns.
#include "SquareBits.h"
#include "EngineInternal.h"

namespace modAI {

// NewBoard copies this table into SquareWeights, so a change here reaches the scores only through
// that copy and the sums rebuilt from it.
const int16_t kSquareWeights[64] = {
    50, 4,   16, 12, 12, 16, 4,   50,  //
    4,  -30, -4, -5, -5, -4, -30, 4,   //
    16, -4,  1,  0,  0,  1,  -4,  16,  //
    12, -5,  0,  0,  0,  0,  -5,  12,  //
    12, -5,  0,  0,  0,  0,  -5,  12,  //
    16, -4,  1,  0,  0,  1,  -4,  16,  //
    4,  -30, -4, -5, -5, -4, -30, 4,   //
    50, 4,   16, 12, 12, 16, 4,   50,  //
};

// A state machine with 35 rows of three entries, one for each code 0, 1, 2. Entries are row
// numbers already multiplied by 3, so adding the next code gives the next index. Codes 1 then 2 go
// from 0 to 3, then EdgeNext[5] = 15, which is row 5.
constexpr int16_t EdgeNext[105] = {
    0,  3,   6,   //  0
    9,  3,   15,  //  1
    12, 18,  6,   //  2
    0,  45,  6,   //  3
    0,  3,   27,  //  4
    12, 60,  15,  //  5
    9,  18,  36,  //  6
    21, 24,  27,  //  7
    30, 24,  36,  //  8
    33, 39,  27,  //  9
    21, 3,   27,  // 10
    21, 24,  69,  // 11
    33, 18,  36,  // 12
    30, 39,  78,  // 13
    42, 45,  48,  // 14
    51, 45,  57,  // 15
    54, 60,  48,  // 16
    42, 87,  48,  // 17
    42, 45,  6,   // 18
    54, 102, 57,  // 19
    51, 60,  15,  // 20
    63, 66,  69,  // 21
    72, 66,  78,  // 22
    75, 81,  69,  // 23
    63, 24,  69,  // 24
    63, 66,  69,  // 25
    75, 39,  78,  // 26
    72, 81,  78,  // 27
    84, 87,  90,  // 28
    93, 87,  99,  // 29
    96, 102, 90,  // 30
    84, 87,  90,  // 31
    84, 87,  48,  // 32
    96, 102, 99,  // 33
    93, 102, 57,  // 34
};

// Read once, with the eighth code, in place of a further step. An edge ending in 1, 0, 1 after
// five zeros passes through 3 and 9 to EdgeScore[10] = -20; ending in 2, 0, 2 it gives 20.
constexpr int16_t EdgeScore[105] = {
    0,   0,   0,    //  0
    0,   0,   0,    //  1
    0,   0,   0,    //  2
    0,   -20, 0,    //  3
    0,   0,   20,   //  4
    0,   -20, 0,    //  5
    0,   0,   20,   //  6
    20,  20,  20,   //  7
    20,  20,  20,   //  8
    20,  20,  20,   //  9
    20,  0,   20,   // 10
    20,  20,  40,   // 11
    20,  0,   20,   // 12
    20,  20,  40,   // 13
    -20, -20, -20,  // 14
    -20, -20, -20,  // 15
    -20, -20, -20,  // 16
    -20, -40, -20,  // 17
    -20, -20, 0,    // 18
    -20, -40, -20,  // 19
    -20, -20, 0,    // 20
    40,  40,  40,   // 21
    40,  40,  40,   // 22
    40,  40,  40,   // 23
    40,  20,  40,   // 24
    40,  40,  40,   // 25
    40,  20,  40,   // 26
    40,  40,  40,   // 27
    -40, -40, -40,  // 28
    -40, -40, -40,  // 29
    -40, -40, -40,  // 30
    -40, -40, -40,  // 31
    -40, -40, -20,  // 32
    -40, -40, -40,  // 33
    -40, -40, -20,  // 34
};

namespace {

// The value of every edge content, indexed by the base-3 number
// k1 + 3 k2 + ... + 3^7 k8 of its codes in reading order.
struct EdgeValues {
  // 6561 is 3^8. The scores lie between -40 and 40, so one byte holds each.
  int8_t value[6561];
};
constexpr EdgeValues BuildEdgeValues() {
  EdgeValues t{};
  for (int index = 0; index < 6561; ++index) {
    int k[8] = {};
    // The lowest digit comes first: index 5 gives the codes 2, 1 and then zeros.
    for (int i = 0, rest = index; i < 8; ++i, rest /= 3) k[i] = rest % 3;
    int x = EdgeNext[k[0]];
    for (int i = 1; i < 7; ++i) x = EdgeNext[x + k[i]];
    t.value[index] = static_cast<int8_t>(EdgeScore[x + k[7]]);
  }
  return t;
}
constexpr EdgeValues kEdgeValues = BuildEdgeValues();

// Bit i of a byte stands for 3^i.
struct Base3 {
  int16_t of[256];
};
constexpr Base3 BuildBase3() {
  Base3 t{};
  for (int byte = 0; byte < 256; ++byte) {
    int value = 0;
    // Works from the highest bit down: byte 5 has bits 0 and 2 set and gives 1 + 9 = 10.
    for (int i = 7; i >= 0; --i) value = value * 3 + ((byte >> i) & 1);
    t.of[byte] = static_cast<int16_t>(value);
  }
  return t;
}
constexpr Base3 kBase3 = BuildBase3();

// The two masks must not overlap and must each fit in a byte. Bit 0 in ones and bit 1 in twos give
// 1 + 2 * 3 = 7, the codes 1, 2 and then zeros.
int EdgeValue(unsigned ones, unsigned twos) {
  return kEdgeValues.value[kBase3.of[ones] + 2 * kBase3.of[twos]];
}

// Per column, the sum of SquareWeights over each subset of its rows
// (bit r - 1 for row r).
int16_t columnWeights[8][256];

}  // namespace

// Must run after every change to SquareWeights, or the evaluation goes on using the old sums.
void RebuildWeightSums() {
  for (int col = 0; col < 8; ++col)
    for (int rows = 0; rows < 256; ++rows) {
      int sum = 0;
      for (int r = 0; r < 8; ++r)
        if ((rows >> r) & 1) sum += SquareWeights[col * 8 + r];
      columnWeights[col][rows] = static_cast<int16_t>(sum);
    }
}

namespace {

int16_t EvaluateDiscs(uint64_t whites, uint64_t blacks) {
  // A disc whose code is neither 1 nor 2 counts as an empty square.
  const uint8_t black = BlackCode;
  const uint8_t white = WhiteCode;
  const uint64_t ones = (black == 1 ? blacks : 0) | (white == 1 ? whites : 0);
  const uint64_t twos = (black == 2 ? blacks : 0) | (white == 2 ? whites : 0);

  // Column 1 is the lowest byte and column 8 the highest. Shifting by 7 moves row 8 to where row 1
  // was, so RowBits serves both rows. A corner disc counts in two edges.
  int score = EdgeValue(ones & 0xFF, twos & 0xFF)                              // left
              + EdgeValue(bits::RowBits(ones), bits::RowBits(twos))            // top
              + EdgeValue(bits::RowBits(ones >> 7), bits::RowBits(twos >> 7))  // bottom
              + EdgeValue(static_cast<unsigned>(ones >> 56), static_cast<unsigned>(twos >> 56));
  // Discs with code 1 add their weights and discs with code 2 subtract them: a lone code 1 disc in
  // a corner scores 50, as its edges give 0.
  for (int col = 0; col < 8; ++col)
    score += columnWeights[col][(ones >> (col * 8)) & 0xFF] -
             columnWeights[col][(twos >> (col * 8)) & 0xFF];
  return static_cast<int16_t>(score);
}

}  // namespace

int16_t EvaluateSets(const SquareSets& sets) { return EvaluateDiscs(sets.white, sets.black); }

int16_t EvaluateBoard(const Board& b) {
  const bits::TwoMasks discs = bits::SquaresHolding(b, White, Black);
  return EvaluateDiscs(discs.a, discs.b);
}

}  // namespace modAI
