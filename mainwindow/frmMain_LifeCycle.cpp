// Start-up, activation, the player lists, New Game and the end of the program.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSessionManager>

#include "frmMain.h"
#include "modEffects.h"

using modAI::CurrentBoard;

namespace {

void fillPlayerList(QComboBox* list) {
  list->clear();
  list->addItem("Computer");
  list->addItem("Human");
}

// Shows the player type in the list. A type the list does not offer shows as
// "Computer", which is then the type in force (it already played as one).
void showPlayerType(QComboBox* list, std::string& player) {
  int index = list->findText(QString::fromStdString(player), Qt::MatchExactly);
  if (index < 0) {
    index = list->findText("Computer", Qt::MatchExactly);
    player = "Computer";
  }
  list->setCurrentIndex(index);
}

}  // namespace

void frmMain::Form_Load() {
  fillPlayerList(cmbWhite);
  modAI::WhitePlayer = "Human";
  fillPlayerList(cmbBlack);
  modAI::BlackPlayer = "Computer";
  modEffects::CurrentSkin = modEffects::SkinGreen;
  Option[0]->setChecked(true);
  WhiteStarted = true;
  modAI::Thinking = false;
  modEffects::SoundOn = true;
  LoadSettings();
  btnSound->setEnabled(!modEffects::SoundOn);
  btnNoSound->setEnabled(modEffects::SoundOn);
  FrameBoard();
  ShowSideToMove();
}

void frmMain::Form_Activate() {
  showPlayerType(cmbWhite, modAI::WhitePlayer);
  showPlayerType(cmbBlack, modAI::BlackPlayer);
}

void frmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Form_Activate();
}

void frmMain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

// Closing ends the program at once, also inside a yield of a search or an
// animation; only the settings are written first.
void frmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  CloseProgram();
}

void frmMain::CloseProgram() {
  SaveSettings();
  platform::EndProgram(0);
}

// A signal is answered from the message loop, so it ends the program at the
// next yield (inside a search, an animation or a modal window too) and never
// while a file is written, which does not yield. The session manager's request to save
// only has the settings written (nothing may be asked or ended there); the
// Die that may follow closes the window, which ends the program.
void frmMain::WatchSessionEnd() {
  // Held weakly: once the window is gone there is nothing left to store.
  platform::OnTerminationSignal([window = QPointer<frmMain>(this)] {
    if (window) window->CloseProgram();
    else platform::EndProgram(0);
  });
  connect(qApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager&) { SaveSettings(); });
}

void frmMain::cmbWhite_Click() {
  if (RefusedWhileBusy(Command::Players)) return;
  modAI::WhitePlayer = cmbWhite->currentText().toStdString();
}

void frmMain::cmbBlack_Click() {
  if (RefusedWhileBusy(Command::Players)) return;
  modAI::BlackPlayer = cmbBlack->currentText().toStdString();
}

void frmMain::FrameBoard() {
  btnStop->setEnabled(false);
  CurrentBoard = modAI::NewBoard();
  modAI::HistoryLast = 0;
  modAI::HistoryPos = 0;
  PutBoard();
  PaintBoard();
  SetPointers();
}

void frmMain::NewGame() {
  FrameBoard();
  WhiteStarted = !WhiteStarted;
  if (!WhiteStarted) {
    CurrentBoard.ToMove = modAI::Black;
    modAI::History[1] = CurrentBoard;
    PaintBoard();
  }
  if (ComputerToMove()) {
    PaintBoard();
    EventLoop();
  } else {
    SetPointers();
  }
  ShowStatusLine();
}

void frmMain::btnNew_Click() {
  if (RefusedWhileBusy(Command::NewGame)) return;
  NewGame();
}
