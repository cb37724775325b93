#pragma once
// Shared helpers of the engine tests: position builders, recording seams and
// a fixture.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "TestBoards.h"
#include "modAI.h"

namespace enginetest {

using namespace modAI;
using test_support::BoardFromRows;
using test_support::EmptyBoard;

struct Square {
  int col;
  int row;
};

// The start position with extra discs put on it (counts kept in line).
inline Board StartWith(std::initializer_list<Square> white, std::initializer_list<Square> black) {
  Board b = NewBoard();
  for (Square s : white) b.Cells[s.col][s.row] = White;
  for (Square s : black) b.Cells[s.col][s.row] = Black;
  b.WhiteCount = 0;
  b.BlackCount = 0;
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r) {
      b.WhiteCount = static_cast<int16_t>(b.WhiteCount + (b.Cells[c][r] == White));
      b.BlackCount = static_cast<int16_t>(b.BlackCount + (b.Cells[c][r] == Black));
    }
  return b;
}

inline bool IsZero(const MoveEntry& e) { return e == MoveEntry{}; }

// The whole list matches: slots 1..Count the expected entries, slot 0 and
// every slot above Count all zero.
inline void ExpectListIs(const MoveList& list, const std::vector<MoveEntry>& expected) {
  ASSERT_EQ(list.Count, static_cast<int16_t>(expected.size()));
  for (size_t k = 0; k < expected.size(); ++k)
    EXPECT_TRUE(list.Moves[k + 1] == expected[k]) << "slot " << k + 1;
  EXPECT_TRUE(IsZero(list.Moves[0]));
  for (int k = list.Count + 1; k <= 100; ++k) EXPECT_TRUE(IsZero(list.Moves[k])) << "slot " << k;
}

struct Dir {
  int dx;
  int dy;
  int flips;
};

inline MoveEntry Entry(int col, int row, std::initializer_list<Dir> dirs) {
  MoveEntry e{};
  e.Col = static_cast<int16_t>(col);
  e.Row = static_cast<int16_t>(row);
  for (Dir d : dirs) {
    ++e.DirCount;
    e.Dirs[e.DirCount].DX = static_cast<int16_t>(d.dx);
    e.Dirs[e.DirCount].DY = static_cast<int16_t>(d.dy);
    e.Dirs[e.DirCount].Flips = static_cast<uint8_t>(d.flips);
  }
  return e;
}

// Records the root choosers' notifications as text, e.g. "ShowThink 3,4".
class RecordingDisplay : public SearchDisplay {
 public:
  std::vector<std::string> calls;
  void ShowThink(int16_t c, int16_t r) override { Add("ShowThink", c, r); }
  void UnShowThink(int16_t c, int16_t r) override { Add("UnShowThink", c, r); }
  void ShowBest(int16_t c, int16_t r) override { Add("ShowBest", c, r); }
  void UnShowBest(int16_t c, int16_t r) override { Add("UnShowBest", c, r); }

 private:
  void Add(const char* name, int c, int r) {
    calls.push_back(std::string(name) + " " + std::to_string(c) + "," + std::to_string(r));
  }
};

// Counts yields and runs an optional action at each one.
class CountingYielder : public Yielder {
 public:
  long count = 0;
  std::function<void()> action;
  void Yield() override {
    ++count;
    if (action) action();
  }
};

class FixedRandom : public RandomSource {
 public:
  double value = 0;
  double Next() override { return value; }
};

// Fresh weights and side pieces, Thinking True, recording seams installed.
// The test main puts the engine back to its start state around every test.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start = NewBoard();
    WhiteCode = 1;
    BlackCode = 2;
    Thinking = true;
    SetSearchDisplay(&display);
    SetYielder(&yielder);
  }
  Board start{};
  RecordingDisplay display;
  CountingYielder yielder;
};

}  // namespace enginetest
