// The history of positions: undo, redo, the cut redo tail and the full history.

#include "MainWindowFixture.h"

namespace mainwindow_test {
namespace {

using HistoryTest = MainWindowTest;


// Positions count from 1: the start is slot 1 and each move adds one, so two moves give
// HistoryLast 3. Undo and redo only move HistoryPos and load that slot into CurrentBoard;
// HistoryLast keeps the end of the redo range.
TEST_F(HistoryTest, UndoAndRedoStepThroughTheGame) {
  Open();
  Players("Human", "Human");
  Click(3, 4);
  Click(3, 3);
  ASSERT_EQ(modAI::HistoryLast, 3);
  EXPECT_TRUE(window->btnUndo->isEnabled());
  EXPECT_FALSE(window->btnRedo->isEnabled());

  window->btnUndo->click();
  EXPECT_EQ(modAI::HistoryPos, 2);
  EXPECT_EQ(modAI::CurrentBoard, modAI::History[2]);
  EXPECT_TRUE(window->btnUndo->isEnabled());
  EXPECT_TRUE(window->btnRedo->isEnabled());
  // The cross of the position's last move and Black's moves are shown.
  EXPECT_EQ(Pixel(130 + 7, 182), Red);
  // After White's (3, 4), Black can play (3, 3), (3, 5) or (5, 3).
  EXPECT_EQ(Offered().size(), 3u);

  window->btnUndo->click();
  EXPECT_EQ(modAI::HistoryPos, 1);
  EXPECT_FALSE(window->btnUndo->isEnabled());
  EXPECT_TRUE(window->btnRedo->isEnabled());
  EXPECT_EQ(window->lblStatus->text(), "White to Move");
  EXPECT_EQ(window->lblHuman->text(), "2");

  events.clear();
  // The handler is called directly because click() does nothing on a disabled button.
  window->btnUndo_Click();  // at the first position: beeps, still repaints
  EXPECT_EQ(Count("beep"), 1);
  EXPECT_EQ(modAI::HistoryPos, 1);
  EXPECT_EQ(Offered().size(), 4u);

  window->btnRedo->click();
  window->btnRedo->click();
  EXPECT_EQ(modAI::HistoryPos, 3);
  EXPECT_EQ(modAI::CurrentBoard, modAI::History[3]);
  EXPECT_TRUE(window->btnUndo->isEnabled());
  EXPECT_FALSE(window->btnRedo->isEnabled());
  events.clear();
  window->btnRedo_Click();  // at the last position
  EXPECT_EQ(Count("beep"), 1);
  EXPECT_EQ(modAI::HistoryPos, 3);
}

TEST_F(HistoryTest, AMoveAfterUndoCutsTheRedoTail) {
  Open();
  Players("Human", "Human");
  Click(3, 4);
  Click(3, 3);
  Click(4, 3);
  ASSERT_EQ(modAI::HistoryLast, 4);
  // A copy, since the move played below overwrites slot 3.
  const modAI::Board oldThird = modAI::History[3];
  window->btnUndo->click();
  window->btnUndo->click();
  ASSERT_EQ(modAI::HistoryPos, 2);
  // Played from slot 2, the move goes into slot 3 and HistoryLast drops from 4 to 3, so the old
  // slot 4 can no longer be reached by redo.
  Click(5, 3);  // another reply of Black's
  EXPECT_EQ(modAI::HistoryPos, 3);
  EXPECT_EQ(modAI::HistoryLast, 3);
  EXPECT_NE(modAI::History[3], oldThird);
  EXPECT_EQ(modAI::History[3], modAI::CurrentBoard);
  EXPECT_FALSE(window->btnRedo->isEnabled());
  events.clear();
  window->btnRedo_Click();
  EXPECT_EQ(Count("beep"), 1);
}

TEST_F(HistoryTest, UndoOntoAComputersTurnOffersNothingAndDoesNotMove) {
  Open();
  Players("Human", "Computer");
  // The computer's reply is played before Click returns, so both moves are already recorded here.
  Click(3, 4);  // White, then the computer's reply
  ASSERT_EQ(modAI::HistoryLast, 3);
  window->btnUndo->click();
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'O');
  EXPECT_TRUE(Offered().empty());
  // A yield here would bring out a computer move that the undo had left pending.
  platform::Yield();
  EXPECT_EQ(modAI::HistoryLast, 3);
  EXPECT_FALSE(modAI::Thinking);
  // Back at the start it is the human's turn, so White's four moves are offered again.
  window->btnUndo->click();
  EXPECT_EQ(Offered().size(), 4u);
}

TEST_F(HistoryTest, AFullHistoryDropsTheOldestMoveAndKeepsTheStart) {
  Open();
  for (int k = 1; k <= 100; ++k) {
    modAI::History[k] = modAI::CurrentBoard;
    modAI::History[k].LastCol = static_cast<int16_t>(k);  // a tag per slot
  }
  modAI::HistoryPos = 100;
  modAI::HistoryLast = 100;
  const modAI::Board start = modAI::History[1];
  // A tag outside 1 to 100, so the new position can't be confused with a shifted one.
  modAI::CurrentBoard.LastCol = 1000;
  window->PutBoard();
  EXPECT_EQ(modAI::HistoryPos, 100);
  EXPECT_EQ(modAI::HistoryLast, 100);
  EXPECT_EQ(modAI::History[1], start);
  // Slot 1 stays, the old slot 2 is lost and the rest move down by one: slot 2 now holds tag 3,
  // slot 99 holds tag 100.
  for (int k = 2; k <= 99; ++k) EXPECT_EQ(modAI::History[k].LastCol, k + 1) << k;
  EXPECT_EQ(modAI::History[100].LastCol, 1000);
  EXPECT_TRUE(window->btnUndo->isEnabled());
  EXPECT_FALSE(window->btnRedo->isEnabled());

  // Stepping still works from end to start.
  for (int k = 0; k < 99; ++k) window->btnUndo_Click();
  // 99 steps back from 100 end at slot 1.
  EXPECT_EQ(modAI::HistoryPos, 1);
  EXPECT_EQ(modAI::CurrentBoard, start);
}

TEST_F(HistoryTest, ABackStepFromAFullHistoryAppendsNormally) {
  Open();
  for (modAI::Board& b : modAI::History) b = modAI::CurrentBoard;
  modAI::HistoryPos = 100;
  modAI::HistoryLast = 100;
  window->btnUndo_Click();
  ASSERT_EQ(modAI::HistoryPos, 99);
  // At 99 there is still a slot ahead, so the position goes into slot 100 and both counters end at
  // 100.
  window->PutBoard();
  EXPECT_EQ(modAI::HistoryPos, 100);
  EXPECT_EQ(modAI::HistoryLast, 100);
}

TEST_F(HistoryTest, AnEmptyHistoryOnlyBeeps) {
  Open();
  // Zero means that no position is stored, so neither handler has a slot to load and the board
  // must stay as shown.
  modAI::HistoryPos = 0;
  modAI::HistoryLast = 0;
  const modAI::Board shown = modAI::CurrentBoard;
  window->btnUndo_Click();
  window->btnRedo_Click();
  EXPECT_EQ(Count("beep"), 2);
  EXPECT_EQ(modAI::CurrentBoard, shown);
  EXPECT_EQ(modAI::HistoryPos, 0);
}

TEST_F(HistoryTest, SteppingOntoAFinishedGameOpensNoWindow) {
  Open();
  Players("Human", "Computer");
  // The position becomes slot 1 and the winning move slot 2, so the undo and redo below leave the
  // finished game and return to it.
  SetUpPosition(WhiteTakesTheLastDisc());
  Click(3, 1);
  ASSERT_EQ(gameOverTexts.size(), 1u);
  window->btnUndo->click();
  window->btnRedo->click();
  EXPECT_EQ(window->lblStatus->text(), "Game Over");
  // Still the one text from the move itself: the repaint after redo shows the status but doesn't
  // announce the result again.
  EXPECT_EQ(gameOverTexts.size(), 1u);
}

}  // namespace
}  // namespace mainwindow_test
