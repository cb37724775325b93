// Board clicks and hovering, and the squares offered to the mouse.
#include <algorithm>
#include <cmath>

#include "frmMain.h"

using modAI::CurrentBoard;

namespace {

// floor(v / size) + 1, held as a 16-bit number; positions left of or above the
// board give 0 or less.
int16_t squareIndex(float v, double size) {
  // Both sizes are 0 until PaintBoard has measured the picture. The 0 returned here counts as off
  // the board and avoids a division by zero.
  if (size <= 0) return 0;
  const double index = std::floor(double(v) / size) + 1;
  // With size 50, v = 49.9 gives 1 and v = 50 gives 2. The clamp comes before the cast because
  // converting a double outside the range of int16_t is undefined.
  return static_cast<int16_t>(std::clamp(index, -32768.0, 32767.0));
}

}  // namespace

void frmMain::SetPointers() {
  ClearPointers();
  const modAI::MoveList list = modAI::GetMoveList(CurrentBoard);
  for (int i = 1; i <= list.Count; ++i) {
    const modAI::MoveEntry& entry = list.Moves[i];
    Pointers[entry.Col][entry.Row] = -1;
    DrawCircle(entry.Col, entry.Row);
  }
}

// Withdraws the offers only; rings already drawn stay in the picture until something paints over
// them.
void frmMain::ClearPointers() {
  for (int col = 1; col <= 8; ++col)
    for (int row = 1; row <= 8; ++row) Pointers[col][row] = 0;
}

void frmMain::picBoard_MouseMove(int /*button*/, float x, float y) {
  if (RefusedWhileBusy(Command::BoardHover)) return;
  const int16_t col = squareIndex(x, SquareWidth);
  const int16_t row = squareIndex(y, SquareHeight);
  const bool offered = modAI::OnBoard(col, row) && Pointers[col][row] != 0;
  picBoard->SetPointer(offered ? platform::MousePointer::SizeAll : platform::MousePointer::Default);
}

void frmMain::picBoard_MouseUp(int /*button*/, float x, float y) {
  if (RefusedWhileBusy(Command::BoardRelease)) return;
  const int16_t col = squareIndex(x, SquareWidth);
  const int16_t row = squareIndex(y, SquareHeight);
  if (!modAI::OnBoard(col, row)) return;
  if (Pointers[col][row] == 0) {
    platform::Beep();
    return;
  }
  // Pointers tells only that a square is offered, so the move list is built again to find the full
  // entry, with its flip directions, that PlayMove takes.
  const modAI::MoveList list = modAI::GetMoveList(CurrentBoard);
  for (int i = 1; i <= list.Count; ++i) {
    if (list.Moves[i].Col == col && list.Moves[i].Row == row) {
      PlayMove(list.Moves[i]);
      ClearPointers();
      break;
    }
  }
  EventLoop();
}
