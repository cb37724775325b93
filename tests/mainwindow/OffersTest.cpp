// What the board offers to the mouse is what it shows ringed: after Stop and
// at the end of the game.
#include <QRadioButton>

#include "MainWindowFixture.h"

namespace mainwindow_test {
namespace {

using Squares = std::vector<std::pair<int, int>>;

class OffersTest : public MainWindowTest {
 protected:
  // Every release on these squares beeps once and changes nothing.
  void ExpectEachReleaseBeeps(const Squares& squares) {
    for (auto [col, row] : squares) {
      SCOPED_TRACE(testing::Message() << "release on " << col << "," << row);
      const modAI::Board before = modAI::CurrentBoard;
      const int16_t last = modAI::HistoryLast;
      events.clear();
      Click(col, row);
      EXPECT_EQ(events, (std::vector<std::string>{"beep"}));
      EXPECT_EQ(modAI::HistoryLast, last);
      EXPECT_EQ(modAI::CurrentBoard, before);
      EXPECT_FALSE(modAI::Thinking);
    }
  }
};

const Squares kWhitesStartingMoves = {{3, 4}, {4, 3}, {5, 6}, {6, 5}};

TEST_F(OffersTest, ThePictureRingsExactlyTheOfferedSquaresAtStartUp) {
  Open();
  EXPECT_EQ(Offered(), kWhitesStartingMoves);
  EXPECT_EQ(Ringed(), Offered());
}

// Stop in a computer game: the loop ends where the table below says, and no
// square is offered unless a ring shows it, so a release on the squares that
// FrameBoard offered to White before New Game beeps.
TEST_F(OffersTest, AfterStopOnlyRingedSquaresAreOffered) {
  enum class Where { LoopYield, Animation };
  struct Case {
    const char* name;
    const char* white;
    Where where;
    int16_t fromSlot;    // the stop comes once History holds this many positions
    int movesAfterStop;  // positions added after the stop
    bool humanOffered;
  };
  const Case cases[] = {
      // The loop ends right after its own yield: no further move.
      {"computer game, loop's own yield", "Computer", Where::LoopYield, 4, 0, false},
      // The move is completed; the loop then ends at its next test...
      {"computer game, move animation", "Computer", Where::Animation, 4, 1, false},
      // ... or by offering the squares of the human now to move.
      {"human's opponent, move animation", "Human", Where::Animation, 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameState();
    Open();
    Players(c.white, "Computer");
    window->Option[2]->setChecked(true);  // "Intermediate"
    int16_t lastAtStop = -1;
    int yieldsAfterStop = 0;
    bool runaway = false;
    onEvent = [&](const std::string& e) {
      if (e != "yield") return;
      if (lastAtStop >= 0) {
        // A loop that does not end would run for ever: hand both sides to
        // the user so that it stops at the next turn.
        if (++yieldsAfterStop == 500) {
          runaway = true;
          Players("Human", "Human");
        }
        return;
      }
      const bool loopYield = modAI::Thinking && !window->BoardBusy();
      // A yield of the animation before the move is recorded.
      const bool animation =
          modAI::Thinking && window->MoveAnimating && !window->picBoard->isEnabled();
      if (modAI::HistoryLast < c.fromSlot || (c.where == Where::LoopYield ? !loopYield : !animation))
        return;
      lastAtStop = modAI::HistoryLast;
      window->btnStop->click();
    };
    if (c.white == std::string("Computer"))
      window->btnNew->click();  // Black begins; the loop plays on
    else
      Click(3, 4);
    onEvent = nullptr;
    ASSERT_GE(lastAtStop, c.fromSlot);
    EXPECT_FALSE(runaway);
    EXPECT_EQ(modAI::HistoryLast, lastAtStop + c.movesAfterStop);
    EXPECT_FALSE(modAI::Thinking);
    EXPECT_FALSE(window->btnStop->isEnabled());
    EXPECT_TRUE(window->picBoard->isEnabled());
    EXPECT_TRUE(gameOverTexts.empty());
    const modAI::Board& b = modAI::CurrentBoard;
    EXPECT_EQ(b.WhiteCount + b.BlackCount, 4 + modAI::HistoryLast - 1);  // no pass here
    EXPECT_EQ(Ringed(), Offered());
    EXPECT_EQ(Offered().empty(), !c.humanOffered);
    if (!c.humanOffered) ExpectEachReleaseBeeps(kWhitesStartingMoves);
  }
}

// Whatever is on offer when the loop finds the game over is withdrawn: here
// the offers of an earlier position, the board since replaced without a
// repaint.
TEST_F(OffersTest, TheLoopThatFindsTheGameOverOffersNothing) {
  Open();
  Players("Human", "Human");
  ASSERT_EQ(Offered(), kWhitesStartingMoves);
  modAI::CurrentBoard = BoardFromRows({"XXX.....", "........", "........", "........",
                                       "........", "........", "........", "........"},
                                      'O');
  window->EventLoop();
  EXPECT_FALSE(modAI::Thinking);
  EXPECT_TRUE(Offered().empty());
  ExpectEachReleaseBeeps(kWhitesStartingMoves);
}

}  // namespace
}  // namespace mainwindow_test
