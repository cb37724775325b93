#pragma once
// Looks at the main window's board for the window tests: pixels, rings, the
// squares on offer, and the recorded trace events.

#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "frmMain.h"

namespace test_support {

// The centre of square 1..8 along either axis of the 416-pixel board.
constexpr int SquareCentre(int index) { return 52 * index - 26; }

// The colour of a board pixel, without alpha.
inline QRgb BoardPixel(const frmMain& window, int x, int y) {
  return window.picBoard->image().pixel(x, y) & 0xFFFFFF;
}

// The four outermost points of a ring of radius r around a square's centre.
inline bool RingAt(const frmMain& window, int col, int row, int r, QRgb colour) {
  const int cx = SquareCentre(col);
  const int cy = SquareCentre(row);
  return BoardPixel(window, cx + r, cy) == colour && BoardPixel(window, cx - r, cy) == colour &&
         BoardPixel(window, cx, cy + r) == colour && BoardPixel(window, cx, cy - r) == colour;
}

// The squares on offer, as (col, row) pairs in column order.
inline std::vector<std::pair<int, int>> OfferedSquares(const frmMain& window) {
  std::vector<std::pair<int, int>> squares;
  for (int col = 1; col <= 8; ++col)
    for (int row = 1; row <= 8; ++row)
      if (window.Pointers[col][row] != 0) squares.emplace_back(col, row);
  return squares;
}

inline int CountOf(const std::vector<std::string>& events, const std::string& event) {
  int n = 0;
  for (const std::string& e : events) n += e == event;
  return n;
}

}  // namespace test_support
