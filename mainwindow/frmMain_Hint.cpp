// The hint: the move the computer would choose for the human.
#include <QPushButton>

#include "frmMain.h"

void frmMain::btnHint_Click() {
  if (RefusedWhileBusy(Command::Hint)) return;
  modAI::Thinking = true;
  btnStop->setEnabled(true);

  const bool hasMove = PlayerHasMove();
  const bool computer = ComputerToMove();
  if (computer || !hasMove) {
    modAI::Thinking = false;
    btnStop->setEnabled(false);
    return;
  }

  PaintBoard();
  DrawCross();
  picBoard->SetPointer(platform::MousePointer::Hourglass);
  picBoard->setEnabled(false);

  modAI::MoveEntry suggestion{};
  RunSkillChooser(suggestion);  // holds SearchRunning while it searches

  picBoard->SetPointer(platform::MousePointer::Default);
  picBoard->setEnabled(true);
  btnStop->setEnabled(false);

  // Offer the squares again in either case, so a stopped hint does not leave
  // the board without moves.
  const bool found = modAI::Thinking;
  modAI::Thinking = false;
  SetPointers();
  if (found) {
    ShowThink(suggestion.Col, suggestion.Row);
    platform::Beep();
  }
}
