// The turn loop, the computer's turn, the end of the game and the playing of
// one move on the board.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "frmGameOver.h"
#include "frmMain.h"
#include "modEffects.h"

using modAI::CurrentBoard;
using modAI::Thinking;

namespace {

// Sets a flag for the lifetime of the guard and puts back its old value.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = old_; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
  bool old_;
};

// Passes the turn on CurrentBoard itself for the lifetime of the guard, so
// that the other side's moves can be asked for, and puts the position back.
class TrialPass {
 public:
  TrialPass() : saved_(CurrentBoard) { CurrentBoard = modAI::PassTurn(CurrentBoard); }
  ~TrialPass() { CurrentBoard = saved_; }
  TrialPass(const TrialPass&) = delete;
  TrialPass& operator=(const TrialPass&) = delete;

 private:
  modAI::Board saved_;
};

}  // namespace

// Every command has its rule, at the place of its number.
static_assert([] {
  std::size_t i = 0;
  for (const auto& rule : frmMain::BusyRules)
    if (std::size_t(rule.command) != i++) return false;
  return i == std::size_t(frmMain::Command::Stop) + 1;
}());

frmMain::Refusal frmMain::BusyRefusal(Command command) const {
  const BusyRule& rule = BusyRules[std::size_t(command)];
  const Refusal thinking = Thinking ? rule.whileThinking : Refusal::None;
  const Refusal busy = BoardBusy() ? rule.whileBoardBusy : Refusal::None;
  return std::max(thinking, busy);
}

bool frmMain::RefusedWhileBusy(Command command) {
  const Refusal refusal = BusyRefusal(command);
  if (refusal == Refusal::Beep) platform::Beep();
  return refusal != Refusal::None;
}

bool frmMain::ComputerToMove() {
  if (CurrentBoard.ToMove == modAI::White) return modAI::WhitePlayer != "Human";
  if (CurrentBoard.ToMove == modAI::Black) return modAI::BlackPlayer != "Human";
  return false;
}

bool frmMain::PlayerHasMove() { return modAI::GetMoveList(CurrentBoard).Count > 0; }

bool frmMain::CheckEOG() {
  if (PlayerHasMove()) return false;
  const TrialPass pass;
  if (PlayerHasMove()) return false;
  // The game is over.
  Thinking = false;
  // A repaint in one of a move's yields sees the move half played, its
  // counts not yet final: the turn loop announces the end once it is done.
  if (MoveAnimating) return true;
  if (MovePlayed) {
    lblStatus->setText("Game Over");
    // Modal: the caller (the turn loop, or any caller of PaintBoard) waits
    // here with Thinking already False, and CurrentBoard holds the passed
    // position until the window has closed.
    ShowGameOver();
  }
  MovePlayed = false;
  return true;
}

void frmMain::ShowGameOver() {
  frmGameOver window(this);
  platform::ShowModal(window);
  Form_Activate();
}

void frmMain::PassSideToMove() {
  CurrentBoard = modAI::PassTurn(CurrentBoard);
  PutBoard();
  ShowSideToMove();
}

void frmMain::RunSkillChooser(modAI::MoveEntry& move) {
  FlagGuard searching(SearchRunning);
  if (CurrentBoard.ToMove == modAI::Black) {
    modAI::BlackCode = 1;
    modAI::WhiteCode = 2;
  } else {
    modAI::BlackCode = 2;
    modAI::WhiteCode = 1;
  }
  if (Option[0]->isChecked())
    modAI::ChooseWorstMove(CurrentBoard, 1, move);
  else if (Option[1]->isChecked())
    modAI::RandomMove(CurrentBoard, move);
  else if (Option[2]->isChecked())
    modAI::ChooseBestMove(CurrentBoard, 1, move);
  else if (Option[3]->isChecked())
    modAI::ChooseBestMove(CurrentBoard, 3, move);
  else if (Option[4]->isChecked())
    modAI::ChooseBestMove(CurrentBoard, 5, move);
}

void frmMain::ComputerMove() {
  if (!PlayerHasMove()) {
    PassSideToMove();
    return;
  }
  picBoard->SetPointer(platform::MousePointer::Hourglass);
  picBoard->setEnabled(false);
  modAI::MoveEntry entry{};
  RunSkillChooser(entry);
  picBoard->SetPointer(platform::MousePointer::Default);
  picBoard->setEnabled(true);
  if (Thinking)
    PlayMove(entry);
  else
    PaintBoard();
}

void frmMain::EventLoop() {
  Thinking = true;
  for (;;) {
    btnStop->setEnabled(true);
    platform::Yield();
    if (!Thinking) break;
    const bool computer = ComputerToMove();
    bool over = CheckEOG();
    if (computer && !over) {
      ComputerMove();
      over = CheckEOG();
      const bool has = PlayerHasMove();
      if (!has && !over) PassSideToMove();
    }
    if (!ComputerToMove()) {
      if (PlayerHasMove()) {
        SetPointers();
        Thinking = false;
        break;
      }
      if (over) {
        ClearPointers();
        Thinking = false;
        break;
      }
      PassSideToMove();
    }
  }
  btnStop->setEnabled(false);
}

void frmMain::btnStop_Click() {
  if (RefusedWhileBusy(Command::Stop)) return;
  Thinking = false;
}

void frmMain::PlayMove(const modAI::MoveEntry& entry) {
  FlagGuard animating(MoveAnimating);
  MovePlayed = true;
  PaintBoard();
  picBoard->setEnabled(false);
  picBoard->SetPointer(platform::MousePointer::Default);
  if (modAI::MoverPiece != CurrentBoard.ToMove) modAI::SwapSides();
  // Taken now: a handler running in one of the yields below may bring the
  // engine's pieces in line with another position.
  const char mover = modAI::MoverPiece;
  const char opponent = modAI::OpponentPiece;
  CurrentBoard.Cells[entry.Col][entry.Row] = mover;
  CurrentBoard.LastCol = entry.Col;
  CurrentBoard.LastRow = entry.Row;
  SlowDrawPiece(entry.Col, entry.Row);
  if (modEffects::SoundOn) PlaySound("slide");
  DrawCross();

  int16_t turned = 0;
  for (int k = 1; k <= entry.DirCount; ++k) {
    const int dx = entry.Dirs[k].DX;
    const int dy = entry.Dirs[k].DY;
    int x = entry.Col + dx;
    int y = entry.Row + dy;
    // A legal entry always ends in a disc of the mover inside the board.
    while (modAI::OnBoard(x, y) && CurrentBoard.Cells[x][y] != mover) {
      CurrentBoard.Cells[x][y] = mover;
      ++turned;
      SlowDrawPiece(static_cast<int16_t>(x), static_cast<int16_t>(y));
      if (modEffects::SoundOn) {
        PlaySound("down");
        PlaySound(QString());
      }
      picBoard->Refresh();
      if (modEffects::SoundOn) Pause(100);
      x += dx;
      y += dy;
    }
  }

  if (mover == modAI::Black) {
    CurrentBoard.BlackCount = static_cast<int16_t>(CurrentBoard.BlackCount + 1 + turned);
    CurrentBoard.WhiteCount = static_cast<int16_t>(CurrentBoard.WhiteCount - turned);
  } else {
    CurrentBoard.WhiteCount = static_cast<int16_t>(CurrentBoard.WhiteCount + 1 + turned);
    CurrentBoard.BlackCount = static_cast<int16_t>(CurrentBoard.BlackCount - turned);
  }
  CurrentBoard.ToMove = opponent;
  PutBoard();
  lblHuman->setText(QString::number(CurrentBoard.WhiteCount));
  lblComputer->setText(QString::number(CurrentBoard.BlackCount));
  ShowSideToMove();
  picBoard->setEnabled(true);
  platform::Yield();
}
