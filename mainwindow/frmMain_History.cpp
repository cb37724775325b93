// The game's history of positions, undo and redo.
#include <QPushButton>
#include <algorithm>

#include "frmMain.h"

using modAI::CurrentBoard;
using modAI::History;
using modAI::HistoryLast;
using modAI::HistoryPos;

namespace {
constexpr int16_t HistorySlots = 100;  // slots 1..100
}

void frmMain::PutBoard() {
  if (HistoryPos >= HistorySlots) {
    // Full: the start position stays in slot 1, the oldest later one goes.
    for (int k = 2; k < HistorySlots; ++k) History[k] = History[k + 1];
    HistoryPos = HistorySlots;
  } else {
    HistoryPos = static_cast<int16_t>(std::max<int16_t>(HistoryPos, 0) + 1);
  }
  HistoryLast = HistoryPos;
  History[HistoryPos] = CurrentBoard;
  btnUndo->setEnabled(HistoryLast != 1);
  btnRedo->setEnabled(false);
}

void frmMain::GetPreviousBoard() {
  if (HistoryPos <= 1) {
    platform::Beep();
  } else {
    --HistoryPos;
    CurrentBoard = History[HistoryPos];
  }
  btnUndo->setEnabled(HistoryPos != 1);
  btnRedo->setEnabled(true);
}

void frmMain::GetNextBoard() {
  if (HistoryPos < HistoryLast) {
    ++HistoryPos;
    CurrentBoard = History[HistoryPos];
  } else {
    platform::Beep();
  }
  btnUndo->setEnabled(true);
  btnRedo->setEnabled(HistoryPos != HistoryLast);
}

void frmMain::BackOneMove() {
  GetPreviousBoard();
  ShowSteppedPosition();
}

void frmMain::ForwardOneMove() {
  GetNextBoard();
  ShowSteppedPosition();
}

// After a step: the position with its last-move mark, and its squares offered
// only when a human is to move (the repaint has withdrawn the old offers).
void frmMain::ShowSteppedPosition() {
  PaintBoard();
  DrawCross();
  if (!ComputerToMove()) SetPointers();
}

void frmMain::btnUndo_Click() {
  if (RefusedWhileBusy(Command::Undo)) return;
  BackOneMove();
}

void frmMain::btnRedo_Click() {
  if (RefusedWhileBusy(Command::Redo)) return;
  ForwardOneMove();
}
