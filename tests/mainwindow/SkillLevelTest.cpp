// Each skill level answers a human's move with the chooser and depth it
// names: from fixed positions where those choosers all pick different
// squares, the computer's reply through the window is the chooser's own.
#include <QRadioButton>
#include <array>
#include <random>

#include "MainWindowFixture.h"

namespace mainwindow_test {
namespace {

// The same numbers for the same seed.
class SeededRandom final : public modAI::RandomSource {
 public:
  explicit SeededRandom(uint64_t seed) : engine_(seed) {}
  double Next() override { return FromBits(engine_()); }

 private:
  std::mt19937_64 engine_;
};

constexpr uint64_t kSeed = 1234;

// A position, the human's move on it and, from the position after that move,
// the computer's reply.
struct Position {
  const char* name;
  modAI::Board before;
  int col;
  int row;
};

const Position kPositions[] = {
    {"Black plays, White replies",
     BoardFromRows({"........", "....X...", "..OX.X.X", "...OXOX.", "...XOXXO", ".....OXO",
                    ".......O", ".......O"},
                   'O'),
     4, 6},
    {"White plays, Black replies",
     BoardFromRows({".X.OX.X.", "OOOOXXX.", "OXXOOXXX", "O.XOXOX.", ".X.XOOXO", "..XO.OOO",
                    "..OX...O", ".......O"},
                   'X'),
     5, 6},
};

// The choosers a level could be given, run as the window runs them: the
// codes of the side to move set, a search that is not stopped.
enum Chooser { Worst1, Random, Best1, Best2, Best3, Best4, Best5, ChooserCount };
const char* const kChooserNames[] = {"worst, depth 1", "random",        "best, depth 1",
                                     "best, depth 2",  "best, depth 3", "best, depth 4",
                                     "best, depth 5"};

std::pair<int, int> Choose(Chooser chooser, const modAI::Board& b) {
  const bool black = b.ToMove == modAI::Black;
  modAI::BlackCode = black ? 1 : 2;
  modAI::WhiteCode = black ? 2 : 1;
  modAI::Thinking = true;
  modAI::MoveEntry move{};
  SeededRandom random(kSeed);
  modAI::SetRandomSource(&random);
  if (chooser == Worst1)
    modAI::ChooseWorstMove(b, 1, move);
  else if (chooser == Random)
    modAI::RandomMove(b, move);
  else
    modAI::ChooseBestMove(b, int16_t(chooser - Best1 + 1), move);
  modAI::SetRandomSource(nullptr);
  modAI::Thinking = false;
  return {move.Col, move.Row};
}

struct Level {
  const char* caption;
  Chooser chooser;
};
const Level kLevels[] = {{"Useless", Worst1},
                         {"Novice", Random},
                         {"Intermediate", Best1},
                         {"Advanced", Best3},
                         {"Expert", Best5}};

using Replies = std::array<std::pair<int, int>, ChooserCount>;

// Every chooser's reply in each position, before any window exists. NewBoard
// first, as the window's start does: it sets the engine's pieces and the
// evaluation's square weights.
std::vector<Replies> AllReplies() {
  modAI::NewBoard();
  std::vector<Replies> all;
  for (const Position& p : kPositions) {
    const modAI::Board after = test_support::Play(p.before, p.col, p.row);
    Replies replies;
    for (int c = 0; c < ChooserCount; ++c) replies[size_t(c)] = Choose(Chooser(c), after);
    all.push_back(replies);
  }
  return all;
}

class SkillLevelTest : public MainWindowTest {};

TEST_F(SkillLevelTest, EachLevelRepliesWithItsOwnChooser) {
  const std::vector<Replies> replies = AllReplies();
  // The positions tell each level's chooser from every other chooser, the
  // neighbouring depths included.
  for (const Level& level : kLevels)
    for (int other = 0; other < ChooserCount; ++other) {
      if (other == level.chooser) continue;
      bool told = false;
      for (const Replies& r : replies) told = told || r[level.chooser] != r[size_t(other)];
      EXPECT_TRUE(told) << level.caption << " against " << kChooserNames[other];
    }

  for (size_t p = 0; p < std::size(kPositions); ++p) {
    const Position& position = kPositions[p];
    for (size_t l = 0; l < std::size(kLevels); ++l) {
      const Level& level = kLevels[l];
      SCOPED_TRACE(testing::Message() << position.name << ", " << level.caption);
      ResetGameState();
      Open();
      ASSERT_EQ(window->Option[l]->text(), level.caption);
      const bool humanIsBlack = position.before.ToMove == modAI::Black;
      Players(humanIsBlack ? "Computer" : "Human", humanIsBlack ? "Human" : "Computer");
      window->Option[l]->setChecked(true);
      SeededRandom random(kSeed);
      modAI::SetRandomSource(&random);
      SetUpPosition(position.before);
      Click(position.col, position.row);
      modAI::SetRandomSource(nullptr);
      // The human's move, then the computer's reply; the human is to move.
      ASSERT_GE(modAI::HistoryLast, 3);
      const modAI::Board& reply = modAI::History[3];
      EXPECT_EQ(std::make_pair(int(reply.LastCol), int(reply.LastRow)), replies[p][level.chooser]);
      EXPECT_EQ(reply, test_support::Play(modAI::History[2], reply.LastCol, reply.LastRow));
      EXPECT_EQ(modAI::CurrentBoard.ToMove, position.before.ToMove);
      EXPECT_FALSE(modAI::Thinking);
      window.reset();
    }
  }
}

}  // namespace
}  // namespace mainwindow_test
