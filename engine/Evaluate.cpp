// The static evaluation: square weights plus four edge patterns.
#include "Internal.h"

namespace modAI {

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

const int16_t EdgeNext[105] = {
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

const int16_t EdgeScore[105] = {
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

// A code outside 0..2 counts as an empty square.
uint8_t CodeOf(uint8_t code) { return code <= 2 ? code : 0; }

int EdgeValue(const uint8_t* codes, int first, int step) {
  int x = EdgeNext[codes[first]];
  for (int i = 1; i < 7; ++i) x = EdgeNext[x + codes[first + i * step]];
  return EdgeScore[x + codes[first + 7 * step]];
}

}  // namespace

int16_t EvaluateBoard(const Board& b) {
  const uint8_t black = CodeOf(BlackCode);
  const uint8_t white = CodeOf(WhiteCode);
  uint8_t codes[64] = {};
  int totals[4] = {};
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      const char cell = b.Cells[c][r];
      uint8_t code = 0;
      if (cell == Empty)
        code = 0;
      else if (cell == Black)
        code = black;
      else if (cell == White)
        code = white;
      codes[(c - 1) * 8 + (r - 1)] = code;
    }
  }
  totals[1] = EdgeValue(codes, 0, 1) + EdgeValue(codes, 0, 8) + EdgeValue(codes, 7, 8) +
              EdgeValue(codes, 56, 1);
  for (int i = 0; i < 64; ++i) totals[codes[i]] += SquareWeights[i];
  return static_cast<int16_t>(totals[1] - totals[2]);
}

}  // namespace modAI
