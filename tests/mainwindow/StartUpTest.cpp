// Start-up state, the window's layout, the player lists and New Game.
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include "MainWindowFixture.h"

namespace mainwindow_test {
namespace {

using StartUpTest = MainWindowTest;

TEST_F(StartUpTest, EmptyStoreGivesTheDefaults) {
  // Built without Open, which would turn sound off and so hide its default.
  window = std::make_unique<frmMain>();
  EXPECT_EQ(window->cmbWhite->currentText(), "Human");
  EXPECT_EQ(window->cmbBlack->currentText(), "Computer");
  ASSERT_EQ(window->cmbWhite->count(), 2);
  EXPECT_EQ(window->cmbWhite->itemText(0), "Computer");
  EXPECT_EQ(window->cmbWhite->itemText(1), "Human");
  EXPECT_EQ(modAI::WhitePlayer, "Human");
  EXPECT_EQ(modAI::BlackPlayer, "Computer");
  EXPECT_TRUE(window->Option[0]->isChecked());
  EXPECT_TRUE(modEffects::SoundOn);
  EXPECT_FALSE(window->btnSound->isEnabled());
  EXPECT_TRUE(window->btnNoSound->isEnabled());
  EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinGreen);
  EXPECT_EQ(Pixel(30, 100), Green);
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'X');
  // Squares are column first, then row. White may play 3,4 because Black holds 4,4 and White holds
  // 5,4 behind it; the other three openings follow in the same way.
  EXPECT_EQ(Offered(), (std::vector<std::pair<int, int>>{{3, 4}, {4, 3}, {5, 6}, {6, 5}}));
  for (auto [col, row] : Offered()) EXPECT_TRUE(RingAt(col, row, 20, RingColour()));
  EXPECT_EQ(window->lblStatus->text(), "White to Move");
  EXPECT_EQ(window->lblHuman->text(), "2");
  EXPECT_EQ(window->lblComputer->text(), "2");
  EXPECT_FALSE(window->btnStop->isEnabled());
  EXPECT_FALSE(window->btnUndo->isEnabled());
  EXPECT_FALSE(window->btnRedo->isEnabled());
  // The history counts from 1, and entry 1 is the starting position. With the position and the
  // last entry both at 1, there is nothing to undo or redo.
  EXPECT_EQ(modAI::HistoryPos, 1);
  EXPECT_EQ(modAI::HistoryLast, 1);
  EXPECT_FALSE(modAI::Thinking);
  EXPECT_TRUE(window->WhiteStarted);
  // Pointer value 2 is the cross cursor in platform::PointerShape.
  EXPECT_EQ(window->picBoard->Pointer(), 2);
  EXPECT_EQ(frmMain::Instance(), window.get());
}

TEST_F(StartUpTest, WindowAndControlsSitWhereTheLayoutPutsThem) {
  Open();
  EXPECT_EQ(window->windowTitle(), "Vornelle Reversi");
  EXPECT_EQ(window->size(), QSize(633, 521));
  // Equal limits keep the user from resizing the window, which the fixed positions below rely on.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);

  struct Control {
    const char* name;
    QRect geometry;
    const char* toolTip;
  };
  // Each geometry is relative to the control's parent, which is why the label and list of both
  // player frames have the same numbers. The board's 416 pixels are eight squares of 52. An empty
  // tool tip is checked too: that control must have none.
  const Control controls[] = {
      {"lblStatus", {8, 8, 615, 17}, ""},
      {"btnNew", {8, 32, 25, 25}, "New Game"},
      {"btnStop", {8, 72, 25, 25}, "Stop Computer"},
      {"btnLoad", {8, 112, 25, 25}, "Load Game"},
      {"btnSave", {8, 144, 25, 25}, "Save Game"},
      {"btnHint", {8, 184, 25, 25}, "Hint"},
      {"btnHelp", {8, 216, 25, 25}, "Rules of the Game"},
      {"btnSkin", {8, 256, 25, 25}, "Background"},
      {"btnSound", {8, 440, 25, 25}, "Enable Sound"},
      {"btnNoSound", {8, 472, 25, 25}, "Disable Sound"},
      {"btnUndo", {544, 448, 25, 25}, "Back one Move"},
      {"btnRedo", {592, 448, 25, 25}, "Forward one Move"},
      {"btnAbout", {544, 488, 73, 25}, ""},
      {"frame3", {528, 32, 97, 97}, ""},
      {"lblHuman", {16, 24, 65, 33}, ""},
      {"cmbWhite", {8, 64, 81, 21}, ""},
      {"Frame2", {528, 144, 97, 97}, ""},
      {"lblComputer", {16, 24, 65, 33}, ""},
      {"cmbBlack", {8, 64, 81, 21}, ""},
      {"frmSkill", {528, 272, 97, 145}, ""},
      {"Option0", {8, 16, 73, 25}, ""},
      {"Option1", {8, 40, 65, 25}, ""},
      {"Option2", {8, 64, 81, 25}, ""},
      {"Option3", {8, 88, 73, 25}, ""},
      {"Option4", {8, 112, 73, 25}, ""},
      {"picBoard", {73, 63, 416, 416}, ""},
      {"Label4", {42, 32, 479, 479}, ""},
      {"Label3(0)", {74, 37, 415, 24}, ""},
      {"Label3(1)", {74, 482, 415, 24}, ""},
      {"Label2(0)", {47, 64, 24, 415}, ""},
      {"Label2(1)", {492, 64, 24, 415}, ""},
      {"Label1(24)", {90, 39, 20, 20}, ""},
      {"Label1(25)", {453, 39, 20, 20}, ""},
      {"Label1(39)", {90, 484, 20, 20}, ""},
      {"Label1(9)", {49, 80, 20, 20}, ""},
      {"Label1(54)", {494, 444, 20, 20}, ""},
      {"Label1(17)", {76, 39, 48, 20}, ""},
      {"Label1(0)", {439, 39, 48, 20}, ""},
      {"Label1(46)", {439, 484, 48, 20}, ""},
      {"Label1(8)", {49, 429, 20, 48}, ""},
      {"Label1(63)", {494, 66, 20, 48}, ""},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    // The search goes by object name and descends into the frames, so controls inside them are
    // found as well.
    auto* w = window->findChild<QWidget*>(c.name);
    // Stops the test here, because the next lines use the pointer.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), c.geometry);
    EXPECT_EQ(w->toolTip(), c.toolTip);
  }
  EXPECT_EQ(window->btnAbout->text(), "About");
  EXPECT_EQ(window->frame3->title(), "White");
  EXPECT_EQ(window->Frame2->title(), "Black");
  EXPECT_EQ(window->frmSkill->title(), "Skill Level:");
  EXPECT_TRUE(window->frmSkill->font().italic());
  const char* skills[] = {"Useless", "Novice", "Intermediate", "Advanced", "Expert"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(window->Option[i]->text(), skills[i]);
  EXPECT_EQ(window->btnSkin->iconSize(), QSize(15, 14));
  EXPECT_EQ(window->btnNew->iconSize(), QSize(16, 16));
  EXPECT_TRUE(window->lblHuman->font().bold());

  // Letters and digits read A..H and 1..8 in the order of their places.
  const int topLetters[] = {24, 31, 30, 29, 28, 27, 26, 25};
  const int rightDigits[] = {55, 48, 49, 50, 51, 52, 53, 54};
  for (int i = 0; i < 8; ++i) {
    auto* letter = window->findChild<QLabel*>(QString("Label1(%1)").arg(topLetters[i]));
    auto* digit = window->findChild<QLabel*>(QString("Label1(%1)").arg(rightDigits[i]));
    ASSERT_TRUE(letter && digit);
    EXPECT_EQ(letter->text(), QString(QChar('A' + i)));
    EXPECT_EQ(digit->text(), QString(QChar('1' + i)));
  }
  // Stacking, bottom to top: backdrop, strips, fillers, letters; the board on top.
  const QObjectList& order = window->children();
  // Qt draws later siblings over earlier ones, so a greater index means nearer the top. The list
  // holds direct children only; anything else would give -1.
  auto depth = [&](const char* name) {
    return order.indexOf(window->findChild<QObject*>(name));
  };
  EXPECT_LT(depth("Label4"), depth("Label3(0)"));
  EXPECT_LT(depth("Label2(1)"), depth("Label1(17)"));
  EXPECT_LT(depth("Label1(17)"), depth("Label1(24)"));
  EXPECT_LT(depth("Label1(24)"), depth("picBoard"));
}

TEST_F(StartUpTest, ActivationShowsThePlayerTypes) {
  Open();
  window->show();
  QApplication::setActiveWindow(window.get());
  platform::Yield();
  ASSERT_TRUE(window->isActiveWindow());
  // Changed after the window has become active, so that the lists still show the old types when
  // the event below arrives.
  modAI::WhitePlayer = "Computer";
  modAI::BlackPlayer = "Human";
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
  QEvent activation(QEvent::ActivationChange);
  QApplication::sendEvent(window.get(), &activation);
  EXPECT_EQ(window->cmbWhite->currentText(), "Computer");
  EXPECT_EQ(window->cmbBlack->currentText(), "Human");
  // Filling the lists must not write a different type back into the game.
  EXPECT_EQ(modAI::WhitePlayer, "Computer");
}

// The match respects case, so human is as unknown as Robot. An unknown type becomes Computer even
// for White, whose default for a missing value is Human.
TEST_F(StartUpTest, AStoredPlayerTypeTheListsDoNotOfferBecomesComputer) {
  SetStored("White", "Robot");
  SetStored("Black", "human");
  Open();
  EXPECT_EQ(window->cmbWhite->currentText(), "Computer");
  EXPECT_EQ(window->cmbBlack->currentText(), "Computer");
  EXPECT_EQ(modAI::WhitePlayer, "Computer");
  EXPECT_EQ(modAI::BlackPlayer, "Computer");
  // White has the first move and is now played by the computer.
  EXPECT_TRUE(window->ComputerToMove());
}

TEST_F(StartUpTest, ListChoiceChangesOnlyThePlayerType) {
  Open();
  // Index 1 is Human. The handler is called by hand, because Qt emits a combo box's activated
  // signal only for a user's choice.
  window->cmbBlack->setCurrentIndex(1);
  window->cmbBlack_Click();
  EXPECT_EQ(modAI::BlackPlayer, "Human");
  // The choice makes no sound, no repaint and no yield, and the squares on offer stay as they
  // were.
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Offered().size(), 4u);
}

TEST_F(StartUpTest, StartUpNeverMovesForAComputerWhite) {
  SetStored("White", "Computer");
  Open();
  // Gives anything queued during start-up the chance to run before the board is checked.
  platform::Yield();
  EXPECT_EQ(modAI::CurrentBoard.WhiteCount, 2);
  EXPECT_EQ(Offered().size(), 4u);
  EXPECT_EQ(window->lblStatus->text(), "White to Move");
  // A click on one of White's rings plays it, then the turn loop runs.
  Players("Computer", "Human");
  Click(3, 4);
  EXPECT_EQ(modAI::CurrentBoard.Cells[3][4], 'X');
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'O');
  // The move turned 4,4 white and left Black only 5,5. From there Black can enclose a piece by
  // playing 3,3 over 4,4, 3,5 over 4,5, or 5,3 over 5,4.
  EXPECT_EQ(Offered().size(), 3u);  // Black's replies are on offer
}

// Each New Game flips WhiteStarted. Open leaves it true, so the first click gives Black the
// opening move and the second gives it back to White.
TEST_F(StartUpTest, NewGameAlternatesTheFirstMover) {
  Open();
  Players("Human", "Human");
  window->btnNew->click();
  EXPECT_FALSE(window->WhiteStarted);
  // The new start replaces entry 1 of the history, and HistoryLast drops whatever followed, so no
  // move can be undone into the game before.
  EXPECT_EQ(modAI::History[1].ToMove, 'O');
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'O');
  EXPECT_EQ(modAI::HistoryLast, 1);
  EXPECT_FALSE(window->btnUndo->isEnabled());
  EXPECT_EQ(Offered(), (std::vector<std::pair<int, int>>{{3, 5}, {4, 6}, {5, 3}, {6, 4}}));
  EXPECT_EQ(window->lblStatus->text(), "Black to Move");
  // White's rings from the first repaint are gone; Black's are drawn.
  EXPECT_FALSE(RingAt(3, 4, 20, RingColour()));
  EXPECT_TRUE(RingAt(3, 5, 20, RingColour()));

  window->btnNew->click();
  EXPECT_TRUE(window->WhiteStarted);
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'X');
  EXPECT_EQ(window->lblStatus->text(), "White to Move");
}

// The first New Game after start-up lets Black begin, here the computer. The loop plays one move
// inside the click and returns when the human White is to move.
TEST_F(StartUpTest, NewGameWithTheComputerFirstRunsTheTurnLoop) {
  Open();
  Players("Human", "Computer");
  window->btnNew->click();
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'X');
  // Two pieces at the start, one placed and one turned: every opening move turns exactly one.
  EXPECT_EQ(modAI::CurrentBoard.BlackCount, 4);
  // The starting position and the computer's single move.
  EXPECT_EQ(modAI::HistoryLast, 2);
  EXPECT_EQ(window->lblStatus->text(), "White to Move");
  EXPECT_FALSE(Offered().empty());
  // After the loop the search state is reset, so Stop has nothing to act on.
  EXPECT_FALSE(modAI::Thinking);
  EXPECT_FALSE(window->btnStop->isEnabled());
}

}  // namespace
}  // namespace mainwindow_test
