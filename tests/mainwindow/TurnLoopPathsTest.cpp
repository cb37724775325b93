// Paths of the turn loop that run inside its yields: the board while a move
// is animated, redo during a search, and a skill change during a search.
#include <QRadioButton>

#include "MainWindowFixture.h"

namespace mainwindow_test {
namespace {

using TurnLoopPathsTest = MainWindowTest;
using Squares = std::vector<std::pair<int, int>>;

// During a move's animation the board takes no click until the move is
// recorded: it is disabled in every yield but the last, for the human's move
// and for the computer's reply alike.
TEST_F(TurnLoopPathsTest, PlayMoveDisablesTheBoardUntilItsLastYield) {
  Open();
  Players("Human", "Computer");
  std::vector<bool> human, computer;  // picBoard enabled, at each yield of the move
  onEvent = [&](const std::string& e) {
    if (e != "yield" || !window->MoveAnimating) return;
    (modAI::Thinking ? computer : human).push_back(window->picBoard->isEnabled());
  };
  Click(3, 4);
  onEvent = nullptr;
  ASSERT_EQ(modAI::HistoryLast, 3);
  for (const std::vector<bool>* move : {&human, &computer}) {
    ASSERT_GE(move->size(), 2u);
    EXPECT_TRUE(move->back());
    EXPECT_EQ(std::count(move->begin(), move->end(), true), 1);
  }
}

// In the last yield of a human's move the board is enabled again and the
// turn has passed to the other side, but the move is still being played: a
// quick second release is ignored, without a beep, and plays nothing for the
// opponent.
TEST_F(TurnLoopPathsTest, AReleaseInTheLastYieldOfAMoveIsIgnored) {
  Open();
  Players("Human", "Human");
  bool released = false;
  std::vector<std::string> answer;
  onEvent = [&](const std::string& e) {
    if (e != "yield" || released || !window->MoveAnimating || !window->picBoard->isEnabled())
      return;
    released = true;
    ASSERT_EQ(modAI::CurrentBoard.ToMove, 'O');
    const size_t before = events.size();
    Click(3, 3);  // one of Black's replies
    Click(4, 3);  // offered to White before the move
    answer.assign(events.begin() + long(before), events.end());
  };
  Click(3, 4);
  onEvent = nullptr;
  ASSERT_TRUE(released);
  EXPECT_TRUE(answer.empty());
  EXPECT_EQ(modAI::HistoryLast, 2);
  EXPECT_EQ(modAI::CurrentBoard.ToMove, 'O');
  EXPECT_EQ(modAI::CurrentBoard.Cells[3][3], modAI::Empty);
  EXPECT_EQ(Offered(), (Squares{{3, 3}, {3, 5}, {5, 3}}));
}

// Redo with a redo tail to step into, during a hint's search: refused with a
// beep, the position and the history stay, and the hint ends as usual.
TEST_F(TurnLoopPathsTest, RedoIsRefusedDuringASearch) {
  Open();
  Players("Human", "Human");
  Click(3, 4);
  Click(3, 3);
  window->btnUndo->click();
  window->btnUndo->click();
  ASSERT_EQ(modAI::HistoryPos, 1);
  ASSERT_EQ(modAI::HistoryLast, 3);
  ASSERT_TRUE(window->btnRedo->isEnabled());
  window->Option[3]->setChecked(true);  // "Advanced": the search yields
  int searchYields = 0;
  bool redoRefused = false;
  onEvent = [&](const std::string& e) {
    if (e != "yield" || !window->SearchRunning || ++searchYields != 5) return;
    const int beeps = Count("beep");
    window->btnRedo->click();
    redoRefused = Count("beep") == beeps + 1 && modAI::HistoryPos == 1;
  };
  events.clear();
  window->btnHint->click();
  onEvent = nullptr;
  EXPECT_GE(searchYields, 5);
  EXPECT_TRUE(redoRefused);
  EXPECT_EQ(Count("beep"), 2);  // the refused redo, then the hint's own
  EXPECT_EQ(modAI::HistoryPos, 1);
  EXPECT_EQ(modAI::HistoryLast, 3);
  EXPECT_EQ(modAI::CurrentBoard, modAI::History[1]);
  EXPECT_TRUE(window->btnRedo->isEnabled());
  EXPECT_EQ(Offered(), (Squares{{3, 4}, {4, 3}, {5, 6}, {6, 5}}));
  EXPECT_FALSE(modAI::Thinking);
}

// A skill option chosen while the computer searches: the running search keeps
// its depth and plays what it would have played; the next search uses the
// new option ("Useless" never yields).
TEST_F(TurnLoopPathsTest, ASkillChangeDuringASearchWaitsForTheNextSearch) {
  Open();
  Players("Human", "Computer");
  struct Run {
    int searchYields = 0;
    int16_t col = 0, row = 0;
  };
  // Black's "Expert" reply to C4, with the option changed at search yield
  // changeAt (0: never).
  auto reply = [&](int changeAt) {
    window->FrameBoard();
    window->Option[4]->setChecked(true);
    Run run;
    onEvent = [&](const std::string& e) {
      if (e != "yield" || !window->SearchRunning) return;
      if (++run.searchYields == changeAt) window->Option[0]->click();
    };
    Click(3, 4);
    onEvent = nullptr;
    EXPECT_EQ(modAI::HistoryLast, 3);
    run.col = modAI::History[3].LastCol;
    run.row = modAI::History[3].LastRow;
    return run;
  };
  const Run expert = reply(0);
  ASSERT_GT(expert.searchYields, 20);
  const Run changed = reply(10);
  ASSERT_TRUE(window->Option[0]->isChecked());
  EXPECT_EQ(changed.searchYields, expert.searchYields);
  EXPECT_EQ(std::make_pair(changed.col, changed.row), std::make_pair(expert.col, expert.row));

  int laterYields = 0;
  onEvent = [&](const std::string& e) { laterYields += e == "yield" && window->SearchRunning; };
  const auto [col, row] = Offered().front();
  Click(col, row);
  onEvent = nullptr;
  EXPECT_EQ(modAI::HistoryLast, 5);
  EXPECT_EQ(laterYields, 0);
}

}  // namespace
}  // namespace mainwindow_test
