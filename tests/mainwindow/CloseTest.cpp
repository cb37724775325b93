// Closing the window: the settings are written and the program ends at once,
// also in the middle of a computer's search. Run in a child process.
#include <QRadioButton>

#include "MainWindowFixture.h"

namespace mainwindow_test {
namespace {

using CloseDeathTest = MainWindowTest;

TEST_F(CloseDeathTest, ClosingDuringASearchWritesTheSettingsAndEndsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child shares the store
  Open();
  Players("Human", "Computer");
  window->Option[4]->setChecked(true);
  modEffects::CurrentSkin = modEffects::SkinWater;
  int searchYields = 0;
  onEvent = [&](const std::string& e) {
    if (e == "yield" && window->SearchRunning && ++searchYields == 25) window->close();
    if (e == "refresh" && searchYields >= 25) std::abort();  // ran on after the close
  };
  EXPECT_EXIT(Click(3, 4), testing::ExitedWithCode(0), "");
  platform::FlushSettings("Vornelle Reversi");  // read what the child wrote
  EXPECT_EQ(Stored("Sound"), "False");
  EXPECT_EQ(Stored("Skin"), "4");
  EXPECT_EQ(Stored("White"), "Human");
  EXPECT_EQ(Stored("Black"), "Computer");
  // In this process nothing happened.
  EXPECT_EQ(modAI::HistoryLast, 1);
}

TEST_F(CloseDeathTest, ClosingWhileIdleEndsWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "fast");
  Open();
  EXPECT_EXIT(window->close(), testing::ExitedWithCode(0), "");
  platform::FlushSettings("Vornelle Reversi");
  EXPECT_EQ(Stored("Skin"), "1");
}

}  // namespace
}  // namespace mainwindow_test
