// The hint: the chooser of the selected level run for the human to move,
// its suggestion marked with the yellow ring and a beep.
#include <QPushButton>
#include <QRadioButton>

#include "WindowFixture.h"

using namespace savedgames_test;

namespace {

// Pairs are column, then row, so {3, 4} is C4. The order matters: the tests compare this list with
// Offered() element by element.
const std::vector<std::pair<int, int>> kStartMoves = {{3, 4}, {4, 3}, {5, 6}, {6, 5}};

class Hint : public WindowTest {
 protected:
  // Looks only at the four opening squares, so a ring on another square would go unnoticed. The
  // result keeps the order of kStartMoves, which lets tests compare it directly with a written-out
  // list.
  std::vector<std::pair<int, int>> YellowRings() const {
    std::vector<std::pair<int, int>> rings;
    for (const auto& [col, row] : kStartMoves) {
      if (RingAt(col, row, Yellow)) rings.emplace_back(col, row);
    }
    return rings;
  }
  // The state a hint must leave behind however it ended, finished or stopped: the opposite of what
  // the Intermediate test sees in mid-search, where the pointer is 11 and the board is disabled.
  void ExpectIdle() const {
    EXPECT_FALSE(modAI::Thinking);
    EXPECT_FALSE(window->SearchRunning);
    EXPECT_FALSE(window->btnStop->isEnabled());
    EXPECT_TRUE(window->picBoard->isEnabled());
    EXPECT_EQ(window->picBoard->Pointer(), 0);
  }
};

// Alternates between the lowest and the highest number.
class SwingingRandom final : public modAI::RandomSource {
 public:
  // Gives 0.0, 0.999, 0.0 and so on. The count runs on from one hint to the next, so a second hint
  // continues the sequence instead of starting it again.
  double Next() override { return (calls_++ % 2 == 0) ? 0.0 : 0.999; }

 private:
  int calls_ = 0;
};

TEST_F(Hint, IntermediateSuggestsC4AtTheStart) {
  window->Option[2]->setChecked(true);
  bool checkedDuringSearch = false;
  // btnHint_Click returns only after the search, so the busy state has to be looked at from inside
  // a yield. The flag limits the checks to the first yield and later proves that there was one.
  onEvent = [this, &checkedDuringSearch](const std::string& event) {
    if (event != "yield" || checkedDuringSearch) return;
    checkedDuringSearch = true;
    EXPECT_TRUE(modAI::Thinking);
    EXPECT_TRUE(window->SearchRunning);
    EXPECT_TRUE(window->btnStop->isEnabled());
    EXPECT_FALSE(window->picBoard->isEnabled());
    EXPECT_EQ(window->picBoard->Pointer(), 11);
  };
  window->btnHint_Click();

  EXPECT_TRUE(checkedDuringSearch);
  EXPECT_EQ(YellowRings(), (std::vector<std::pair<int, int>>{{3, 4}}));
  EXPECT_EQ(Count("beep"), 1);
  EXPECT_EQ(Offered(), kStartMoves);
  ExpectIdle();
  EXPECT_EQ(modAI::HistoryLast, 1);  // nothing is played
}

TEST_F(Hint, NoviceMarksOneLegalSquareAndASecondHintMarksAnew) {
  SwingingRandom random;
  modAI::SetRandomSource(&random);
  window->Option[1]->setChecked(true);

  window->btnHint_Click();
  const auto first = YellowRings();
  ASSERT_EQ(first.size(), 1u);
  for (const auto& [col, row] : kStartMoves)
    EXPECT_FALSE(RingAt(col, row, Red));  // no search marks

  window->btnHint_Click();
  const auto second = YellowRings();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(second, first);  // the first ring went with the repaint
  EXPECT_EQ(Count("beep"), 2);
  EXPECT_EQ(Offered(), kStartMoves);
  ExpectIdle();
  modAI::SetRandomSource(nullptr);
}

// Refused without a search: the other states that refuse a hint (the turn
// loop, a search, a move's animation) are among the busy commands' cases.
struct RefusedCase {
  const char* name;
  // Runs after the loop's common reset and changes only what makes the hint refuse.
  std::function<void(frmMain&)> arrange;
};

const RefusedCase kRefused[] = {
    {"computer to move", [](frmMain&) { modAI::WhitePlayer = "Computer"; }},
    {"game over",
     [](frmMain&) {
       for (int c = 1; c <= 8; ++c)
         for (int r = 1; r <= 8; ++r) modAI::CurrentBoard.Cells[c][r] = modAI::White;
       // The squares are written directly, so the counts are set by hand to match: 8 x 8 = 64
       // white, no black.
       modAI::CurrentBoard.WhiteCount = 64;
       modAI::CurrentBoard.BlackCount = 0;
     }},
};

TEST_F(Hint, RefusedStatesChangeNothingVisible) {
  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.name);
    window->FrameBoard();
    // Undoes the "computer to move" case, which would otherwise carry over and be the reason the
    // finished game is refused.
    modAI::WhitePlayer = "Human";
    window->Option[2]->setChecked(true);
    c.arrange(*window);
    const QImage before = window->picBoard->image().copy();
    const auto offeredBefore = Offered();
    events.clear();

    window->btnHint_Click();

    EXPECT_FALSE(modAI::Thinking);
    EXPECT_FALSE(window->btnStop->isEnabled());
    EXPECT_TRUE(window->picBoard->image() == before);
    EXPECT_EQ(Offered(), offeredBefore);
    EXPECT_EQ(Count("beep"), 0);
  }
}

TEST_F(Hint, StoppedAtExpertMarksNothingAndOffersTheSquaresAgain) {
  window->Option[4]->setChecked(true);
  bool stopped = false;
  onEvent = [this, &stopped](const std::string& event) {
    // The flag is set before the click, so a yield during the stop handler cannot press Stop
    // again.
    if (event == "yield" && !stopped) {
      stopped = true;
      window->btnStop_Click();
    }
  };
  window->btnHint_Click();

  EXPECT_TRUE(stopped);
  EXPECT_TRUE(YellowRings().empty());
  EXPECT_EQ(Count("beep"), 0);
  EXPECT_EQ(Offered(), kStartMoves);
  ExpectIdle();
}

}  // namespace
