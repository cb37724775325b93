// Computer against computer through the real main window, many games at
// every skill level, each game checked move by move once it is over.
//
// The searching levels are deterministic, so the games are varied by their
// openings: every game starts at "Novice" (random moves from a seeded source)
// and the level under test takes over after 1 to 4 random plies, switched
// during the turn loop's yields as a user clicking the skill option would. New
// Game alternates the side that moves first by itself.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "GameChecks.h"
#include "HookGuards.h"
#include "frmGameOver.h"
#include "frmMain.h"
#include "modEffects.h"

namespace soak_test {
namespace {

constexpr int GamesPerLevel = 20;
constexpr int NoviceOption = 1;
const char* const LevelNames[5] = {"Useless", "Novice", "Intermediate", "Advanced", "Expert"};

class SeededSource final : public modAI::RandomSource {
 public:
  void Seed(uint64_t seed) { generator_.seed(seed); }
  double Next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(generator_); }
  std::mt19937_64& Generator() { return generator_; }

 private:
  std::mt19937_64 generator_;
};

struct GameOverShown {
  QString text;
  int16_t white = 0;
  int16_t black = 0;
};

QString ExpectedResult(int16_t white, int16_t black) {
  if (white > black) return "White Wins";
  if (white < black) return "Black Wins";
  return "It's a Tie";
}

class SoakTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    window = std::make_unique<frmMain>();
    modAI::SetRandomSource(&random);
    if (modEffects::SoundOn) window->btnNoSound->click();
    ASSERT_FALSE(modEffects::SoundOn);
    for (QComboBox* list : {window->cmbWhite, window->cmbBlack}) list->setCurrentText("Computer");
    window->cmbWhite_Click();
    window->cmbBlack_Click();
    ASSERT_EQ(modAI::WhitePlayer, "Computer");
    ASSERT_EQ(modAI::BlackPlayer, "Computer");

    modal.Set([this](QDialog& dialog) {
      auto* over = qobject_cast<frmGameOver*>(&dialog);
      ASSERT_NE(over, nullptr) << "unexpected modal window " << dialog.windowTitle().toStdString();
      shown.push_back({over->lblWhoWon->text(), modAI::CurrentBoard.WhiteCount,
                       modAI::CurrentBoard.BlackCount});
      over->Command1->click();
    });
    // The level under test takes over once the opening's plies are on record.
    trace.Set([this](const char* event, const QString&) {
      if (switchPending && std::string_view(event) == "yield" &&
          modAI::HistoryLast - 1 >= openingPlies) {
        switchPending = false;
        window->Option[GetParam()]->click();
      }
    });
  }

  void TearDown() override {
    trace.Set(nullptr);
    modal.Set(nullptr);
    window.reset();
  }

  // One whole game with New Game; returns the first mover.
  char PlayOneGame(uint64_t seed) {
    random.Seed(seed);
    openingPlies = std::uniform_int_distribution<int>(1, 4)(random.Generator());
    switchPending = GetParam() != NoviceOption;
    window->Option[NoviceOption]->click();
    shown.clear();
    window->btnNew->click();
    return modAI::History[1].ToMove;
  }

  void CheckFinishedGame() {
    const modAI::Board& last = modAI::History[modAI::HistoryLast];
    ASSERT_EQ(shown.size(), 1u) << "the game-over window was not shown exactly once";
    EXPECT_EQ(shown[0].white, last.WhiteCount);
    EXPECT_EQ(shown[0].black, last.BlackCount);
    EXPECT_EQ(shown[0].text, ExpectedResult(last.WhiteCount, last.BlackCount))
        << "White " << last.WhiteCount << ", Black " << last.BlackCount;

    EXPECT_TRUE(SamePosition(last, modAI::CurrentBoard)) << "CurrentBoard after the game";
    EXPECT_FALSE(modAI::Thinking);
    EXPECT_FALSE(window->btnStop->isEnabled());
    EXPECT_EQ(window->lblStatus->text(), "Game Over");
    EXPECT_EQ(window->lblHuman->text(), QString::number(last.WhiteCount));
    EXPECT_EQ(window->lblComputer->text(), QString::number(last.BlackCount));
    EXPECT_TRUE(window->Option[GetParam()]->isChecked()) << "the level never took over";
  }

  test_support::ScopedModalHook modal;
  test_support::ScopedTraceSink trace;
  std::unique_ptr<frmMain> window;
  SeededSource random;
  std::vector<GameOverShown> shown;
  int openingPlies = 0;
  bool switchPending = false;
};

TEST_P(SoakTest, ComputerAgainstComputerGamesPlayOutAndAreRecordedMoveByMove) {
  std::set<std::string> distinctGames;
  char expectedFirst = modAI::Black;  // the first New Game after start-up
  for (int game = 1; game <= GamesPerLevel; ++game) {
    const uint64_t seed = 1000u * uint64_t(GetParam()) + uint64_t(game);
    SCOPED_TRACE(testing::Message() << LevelNames[GetParam()] << " game " << game << ", seed "
                                    << seed);
    const char first = PlayOneGame(seed);
    EXPECT_EQ(first, expectedFirst) << "New Game did not alternate the first mover";
    expectedFirst = first == modAI::Black ? modAI::White : modAI::Black;

    CheckFinishedGame();
    CheckHistoryIsOneGame(first);
    if (HasFailure()) return;

    std::string record;
    for (int i = 1; i <= modAI::HistoryLast; ++i) record += Picture(modAI::History[i]);
    distinctGames.insert(record);
  }
  // The openings must really vary the games, or the soak plays one game over.
  EXPECT_GE(distinctGames.size(), size_t(GamesPerLevel / 2));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SoakTest, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(LevelNames[info.param]);
                         });

}  // namespace
}  // namespace soak_test
