// Playing moves on the board, the turn loop, passes, the end of the game and
// Stop.
#include <QRadioButton>
#include <algorithm>

#include "MainWindowFixture.h"

namespace mainwindow_test {
namespace {

using PlayFlowTest = MainWindowTest;
using Squares = std::vector<std::pair<int, int>>;

// Row 1 "XOO": White's (4, 1) turns (3, 1) then (2, 1); the game goes on.
modAI::Board TwoFlipPosition() {
  return BoardFromRows({"XOO.....", "........", "........", "....X...", "....O...", "........",
                        "........", "........"},
                       'X');
}

// White to move with (1, 1) and (1, 3). After (1, 1) Black has a disc but no
// move, while White has (1, 3), (2, 3) and (3, 3).
modAI::Board BlackMustPassAfterA1() {
  return BoardFromRows({".OX.....", ".O......", "........", "........", "........", "........",
                        "........", "........"},
                       'X');
}

// A scripted random source: always the first move.
class FirstMove final : public modAI::RandomSource {
 public:
  double Next() override { return 0.0; }
};

TEST_F(PlayFlowTest, AMoveFromTheStartTurnsOneDisc) {
  Open();
  Players("Human", "Human");
  Click(3, 4);
  const modAI::Board& b = modAI::CurrentBoard;
  EXPECT_EQ(b.Cells[3][4], 'X');
  EXPECT_EQ(b.Cells[4][4], 'X');
  EXPECT_EQ(b.WhiteCount, 4);
  EXPECT_EQ(b.BlackCount, 1);
  EXPECT_EQ(b.ToMove, 'O');
  EXPECT_EQ(b.LastCol, 3);
  EXPECT_EQ(b.LastRow, 4);
  EXPECT_EQ(window->lblHuman->text(), "4");
  EXPECT_EQ(window->lblComputer->text(), "1");
  EXPECT_EQ(window->lblStatus->text(), "Black to Move");
  EXPECT_EQ(modAI::HistoryLast, 2);
  EXPECT_EQ(modAI::History[2], b);
  EXPECT_TRUE(window->MovePlayed);
  // The old rings are gone, the cross marks the new disc, Black's moves are ringed.
  EXPECT_FALSE(RingAt(5, 6, 20, RingColour()));
  EXPECT_EQ(Pixel(52 * 3 - 26 + 7, 52 * 4 - 26), Red);
  EXPECT_EQ(Offered(), (Squares{{3, 3}, {3, 5}, {5, 3}}));
  EXPECT_EQ(window->picBoard->Pointer(), 0);
  EXPECT_TRUE(window->picBoard->isEnabled());
  EXPECT_FALSE(modAI::Thinking);
}

TEST_F(PlayFlowTest, WithoutSoundEveryDiscYieldsAndEveryTurnedDiscRefreshes) {
  Open();
  Players("Human", "Human");
  SetUpPosition(TwoFlipPosition());
  // A pixel of each disc off the cross: box offset (29, 29).
  const QRgb white = window->picWhite.pixel(29, 29) & 0xFFFFFF;
  std::vector<std::string> drawn;  // squares (4, 1), (3, 1), (2, 1) at each yield
  onEvent = [&](const std::string& e) {
    if (e != "yield") return;
    std::string s;
    for (int col : {4, 3, 2}) s += Pixel(52 * col - 45 + 29, 7 + 29) == white ? 'X' : '-';
    drawn.push_back(s);
  };
  events.clear();
  Click(4, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"yield", "yield", "refresh", "yield", "refresh",
                                              "yield", "yield"}));
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ(drawn[0], "X--");  // the placed disc
  EXPECT_EQ(drawn[1], "XX-");  // nearest turned disc first
  EXPECT_EQ(drawn[2], "XXX");
}

TEST_F(PlayFlowTest, WithSoundEachTurnedDiscPlaysDownThenPauses) {
  Open(/*sound=*/true);
  Players("Human", "Human");
  SetUpPosition(TwoFlipPosition());
  // The user switches sound off during the first disc's pause.
  onEvent = [&](const std::string& e) {
    if (e == "pause:100" && modEffects::SoundOn) window->btnNoSound->click();
  };
  events.clear();
  Click(4, 1);
  const std::vector<std::string> head = {"yield",      "sound:slide", "yield", "yield",
                                         "sound:down", "yield",       "yield", "refresh",
                                         "pause:100"};
  ASSERT_GT(events.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + head.size()), head);
  // The pause yields until it is over; the second disc has no sound and no pause.
  std::vector<std::string> tail(events.begin() + head.size(), events.end());
  ASSERT_GE(tail.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(tail.end() - 4, tail.end()),
            (std::vector<std::string>{"yield", "refresh", "yield", "yield"}));
  for (auto it = tail.begin(); it != tail.end() - 4; ++it) EXPECT_EQ(*it, "yield");
  EXPECT_FALSE(modEffects::SoundOn);
  EXPECT_EQ(modAI::CurrentBoard.WhiteCount, 5);
}

TEST_F(PlayFlowTest, BoardReleasesMapToSquaresByFloor) {
  Open();
  Players("Human", "Human");
  struct Case {
    float x, y;
    bool beeps;
  };
  // (52, 0) is column 2 row 1, (51, 415) column 1 row 8: neither offered.
  // Left of or above the board, and beyond it: nothing at all.
  const Case cases[] = {{52, 0, true}, {51, 415, true}, {-1, 100, false}, {100, -0.5f, false},
                        {416, 100, false}, {200, 416, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    events.clear();
    Release(c.x, c.y);
    EXPECT_EQ(Count("beep"), c.beeps ? 1 : 0);
    EXPECT_EQ(modAI::HistoryLast, 1);
  }
  // An occupied square beeps.
  events.clear();
  Click(4, 4);
  EXPECT_EQ(events, (std::vector<std::string>{"beep"}));
  // Any button plays an offered square.
  Release(52 * 3 - 1, 52 * 4 - 1, Qt::RightButton);
  EXPECT_EQ(modAI::CurrentBoard.Cells[3][4], 'X');
}

TEST_F(PlayFlowTest, HoverShowsTheArrowOverOfferedSquaresOnly) {
  Open();
  Hover(52 * 3 - 26, 52 * 4 - 26);
  EXPECT_EQ(window->picBoard->Pointer(), 15);
  Hover(10, 10);
  EXPECT_EQ(window->picBoard->Pointer(), 0);
  Hover(52 * 3 - 26, 52 * 4 - 26);
  Hover(-5, 10);
  EXPECT_EQ(window->picBoard->Pointer(), 0);
}

TEST_F(PlayFlowTest, HumanAgainstHumanPassesASideWithoutMoves) {
  Open();
  Players("Human", "Human");
  SetUpPosition(BlackMustPassAfterA1());
  ASSERT_EQ(Offered(), (Squares{{1, 1}, {1, 3}}));
  Click(1, 1);
  // Black was passed: one more position, White to move again with (1, 3).
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'X');
  EXPECT_EQ(modAI::HistoryLast, 3);
  EXPECT_EQ(modAI::History[3].LastCol, 0);
  EXPECT_EQ(modAI::History[2].ToMove, 'O');
  EXPECT_EQ(window->lblStatus->text(), "White to Move");
  EXPECT_EQ(Offered(), (Squares{{1, 3}, {2, 3}, {3, 3}}));
  // The pass does not repaint: the cross of the move stays.
  EXPECT_EQ(Pixel(26 + 7, 26), Red);
}

TEST_F(PlayFlowTest, TheComputerWithoutAMovePassesWithoutThinking) {
  Open();
  Players("Human", "Computer");
  SetUpPosition(BlackMustPassAfterA1());
  std::vector<int> pointers;
  onEvent = [&](const std::string&) { pointers.push_back(window->picBoard->Pointer()); };
  Click(1, 1);
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'X');
  EXPECT_EQ(window->lblStatus->text(), "White to Move");
  EXPECT_EQ(Offered(), (Squares{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_EQ(std::count(pointers.begin(), pointers.end(), 11), 0);
  EXPECT_FALSE(modAI::Thinking);
}

TEST_F(PlayFlowTest, AfterTheComputersMoveTheHumanWithoutAMoveIsPassed) {
  Open();
  Players("Computer", "Human");
  FirstMove first;
  modAI::SetRandomSource(&first);
  window->Option[1]->setChecked(true);  // "Novice": the scripted random choice
  SetUpPosition(BlackMustPassAfterA1());
  window->EventLoop();
  modAI::SetRandomSource(nullptr);
  // White played (1, 1), Black was passed, White played (1, 3): no Black
  // disc is left, so the game ended with White the winner.
  EXPECT_EQ(modAI::History[2].LastCol, 1);
  EXPECT_EQ(modAI::History[2].LastRow, 1);
  EXPECT_EQ(modAI::History[3].ToMove, 'X');
  EXPECT_EQ(modAI::History[4].LastRow, 3);
  EXPECT_EQ(modAI::HistoryLast, 4);
  EXPECT_EQ(modAI::CurrentBoard.BlackCount, 0);
  EXPECT_EQ(gameOverTexts, (std::vector<QString>{"You Lose"}));
  EXPECT_EQ(window->lblStatus->text(), "Game Over");
  EXPECT_FALSE(modAI::Thinking);
  EXPECT_FALSE(window->btnStop->isEnabled());
}

TEST_F(PlayFlowTest, ComputerAgainstComputerPlaysToTheEndInOneLoop) {
  Open();
  Players("Computer", "Computer");
  window->Option[2]->setChecked(true);
  window->btnNew->click();  // Black begins and the loop plays the whole game
  ASSERT_EQ(gameOverTexts.size(), 1u);
  const modAI::Board& b = modAI::CurrentBoard;
  const QString expected = b.WhiteCount > b.BlackCount   ? "White Wins"
                           : b.WhiteCount < b.BlackCount ? "Black Wins"
                                                         : "It's a Tie";
  EXPECT_EQ(gameOverTexts[0], expected);
  EXPECT_EQ(window->lblStatus->text(), "Game Over");
  EXPECT_FALSE(window->PlayerHasMove());
  EXPECT_FALSE(modAI::Thinking);
  EXPECT_FALSE(window->btnStop->isEnabled());
  EXPECT_FALSE(window->MovePlayed);
  EXPECT_GT(modAI::HistoryLast, 40);
  EXPECT_EQ(window->lblHuman->text(), QString::number(b.WhiteCount));
  // A repaint of the finished position opens no second window.
  window->PaintBoard();
  EXPECT_EQ(gameOverTexts.size(), 1u);
  EXPECT_EQ(window->lblStatus->text(), "Game Over");
}

TEST_F(PlayFlowTest, ComputerPlaysWithTheCodesOfTheSideToMove) {
  Open();
  Players("Human", "Computer");
  Click(3, 4);
  EXPECT_EQ(modAI::BlackCode, 1);
  EXPECT_EQ(modAI::WhiteCode, 2);
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'X');
  EXPECT_EQ(modAI::HistoryLast, 3);
  EXPECT_EQ(window->lblStatus->text(), "White to Move");
  EXPECT_FALSE(Offered().empty());
}

TEST_F(PlayFlowTest, StopDuringAnExpertSearchDiscardsTheMove) {
  Open();
  Players("Human", "Computer");
  window->Option[4]->setChecked(true);
  int searchYields = 0;
  bool boardWasDisabled = false;
  int pointerDuringSearch = -1;
  onEvent = [&](const std::string& e) {
    if (e != "yield" || !window->SearchRunning) return;
    boardWasDisabled = !window->picBoard->isEnabled();
    pointerDuringSearch = window->picBoard->Pointer();
    if (++searchYields == 40) {
      // Commands that would change the position are refused meanwhile.
      window->btnUndo->click();
      window->btnNew->click();
      window->btnStop->click();
    }
  };
  Click(3, 4);
  EXPECT_GE(searchYields, 40);
  EXPECT_TRUE(boardWasDisabled);
  EXPECT_EQ(pointerDuringSearch, 11);
  EXPECT_EQ(Count("beep"), 1);  // the refused undo
  // No move: Black still to move, nothing offered, no marks and no cross.
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'O');
  EXPECT_EQ(modAI::HistoryLast, 2);
  EXPECT_EQ(modAI::CurrentBoard.BlackCount, 1);
  EXPECT_TRUE(Offered().empty());
  EXPECT_EQ(window->lblStatus->text(), "Black to Move");
  EXPECT_NE(Pixel(52 * 3 - 26 + 7, 52 * 4 - 26), Red);
  for (int col = 1; col <= 8; ++col)
    for (int row = 1; row <= 8; ++row) {
      EXPECT_FALSE(RingAt(col, row, 18, Yellow));
      EXPECT_FALSE(RingAt(col, row, 18, Red));
    }
  EXPECT_FALSE(modAI::Thinking);
  EXPECT_FALSE(window->btnStop->isEnabled());
  EXPECT_TRUE(window->picBoard->isEnabled());
  EXPECT_EQ(window->picBoard->Pointer(), 0);
  EXPECT_FALSE(window->SearchRunning);
  // Paused: a click on the board beeps, and the computer does not move.
  events.clear();
  Click(3, 3);
  EXPECT_EQ(Count("beep"), 1);
  EXPECT_EQ(modAI::HistoryLast, 2);
}

TEST_F(PlayFlowTest, SwitchingAComputerToHumanStopsTheLoopAtItsTurn) {
  Open();
  Players("Computer", "Computer");
  window->Option[2]->setChecked(true);
  onEvent = [&](const std::string& e) {
    if (e == "yield" && modAI::HistoryLast == 6 && modAI::BlackPlayer == "Computer") {
      window->cmbBlack->setCurrentText("Human");
      window->cmbBlack_Click();
    }
  };
  window->btnNew->click();
  EXPECT_TRUE(gameOverTexts.empty());
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'O');
  EXPECT_FALSE(Offered().empty());
  EXPECT_FALSE(modAI::Thinking);
  EXPECT_EQ(window->lblStatus->text(), "Black to Move");
}

TEST_F(PlayFlowTest, TheMoveThatEndsTheGameAnnouncesItOnce) {
  Open();
  Players("Human", "Computer");
  SetUpPosition(WhiteTakesTheLastDisc());
  Click(3, 1);
  EXPECT_EQ(gameOverTexts, (std::vector<QString>{"You Win"}));
  EXPECT_EQ(window->lblStatus->text(), "Game Over");
  EXPECT_TRUE(Offered().empty());
  EXPECT_EQ(modAI::HistoryLast, 2);
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'O');  // the trial pass is undone
  EXPECT_FALSE(modAI::Thinking);
  // The game-over window came after "Game Over" was shown, once.
  EXPECT_EQ(Count("gameover:You Win"), 1);
}

TEST_F(PlayFlowTest, ARepaintDuringTheLastMoveLeavesTheAnnouncementToTheLoop) {
  Open();
  Players("Human", "Human");
  // White's (8, 1) fills the board and turns six discs: 30 to 33 before,
  // 37 to 27 after.
  SetUpPosition(BoardFromRows({"XOOOOOO.", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXOOO",
                               "OOOOOOOO", "OOOOOOOO", "OOOOOOOO"},
                              'X'));
  // A command (a background change, say) repaints the board in the move's
  // first yield, when the new disc is down and nothing is turned yet.
  bool repainted = false;
  onEvent = [&](const std::string& e) {
    if (e != "yield" || repainted || !window->MoveAnimating) return;
    repainted = true;
    window->PaintBoard();
  };
  Click(8, 1);
  EXPECT_TRUE(repainted);
  EXPECT_EQ(modAI::CurrentBoard.WhiteCount, 37);
  EXPECT_EQ(gameOverTexts, (std::vector<QString>{"White Wins"}));
  EXPECT_EQ(window->lblStatus->text(), "Game Over");
  EXPECT_FALSE(window->MovePlayed);
}

}  // namespace
}  // namespace mainwindow_test
