// A termination signal ends the program as a close does, wherever it finds
// the game: at the next yield the settings are written and the program ends
// with status 0, and no more of the game runs. A save does not yield, so a
// signal during it waits until the file is complete. Each case runs in a
// child process (a fresh run of this program) that sends the signal to
// itself, so that no thread of this one is copied mid-way into it.
#include <QDir>
#include <QRadioButton>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "MainWindowFixture.h"

namespace mainwindow_test {
namespace {

struct Moment {
  const char* name;
  int signal;
  const char* white;
  const char* black;
  // Starts what the signal interrupts.
  void (*start)(frmMain& window);
  // True at the yield where the signal is to be sent; called at every yield.
  bool (*now)(const frmMain& window, int yields);
};

// The signals as a desktop gives them, even when the test run was started
// with some ignored (a background job of a shell ignores SIGINT), which the
// program would respect.
void DefaultTerminationSignals() {
  for (const int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_DFL);
}

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

void PlayC4(frmMain& window) { window.picBoard_MouseUp(1, 2 * 52 + 26, 3 * 52 + 26); }

const Moment Moments[] = {
    {"ComputerSearch", SIGTERM, "Human", "Computer", PlayC4,
     [](const frmMain& w, int yields) { return w.SearchRunning && yields >= 25; }},
    {"HumanMoveAnimation", SIGINT, "Human", "Computer", PlayC4,
     [](const frmMain& w, int) { return w.MoveAnimating; }},
    {"HintSearch", SIGHUP, "Human", "Computer", [](frmMain& w) { w.btnHint_Click(); },
     [](const frmMain& w, int yields) { return w.SearchRunning && yields >= 25; }},
    {"TurnLoopYield", SIGTERM, "Computer", "Computer", [](frmMain& w) { w.btnNew_Click(); },
     [](const frmMain& w, int yields) {
       return yields >= 3 && !w.SearchRunning && !w.MoveAnimating;
     }},
};

class SessionEndDeathTest : public MainWindowTest, public testing::WithParamInterface<Moment> {};

TEST_P(SessionEndDeathTest, TheSignalWritesTheSettingsAndEndsAtTheNextYield) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Moment& moment = GetParam();
  Open();
  Players(moment.white, moment.black);
  window->Option[4]->setChecked(true);
  modEffects::CurrentSkin = modEffects::SkinWater;
  int yields = 0;
  bool sent = false;
  onEvent = [&](const std::string& e) {
    if (sent && (e == "refresh" || e.rfind("sound:", 0) == 0)) std::abort();  // ran on
    if (e != "yield" || sent) return;
    if (moment.now(*window, ++yields)) {
      sent = true;
      kill(getpid(), moment.signal);
    }
  };
  EXPECT_EXIT(
      {
        DefaultTerminationSignals();
        platform::CatchTerminationSignals();
        window->WatchSessionEnd();
        moment.start(*window);
        std::exit(sent ? 3 : 4);  // 3: the signal was not answered; 4: never sent
      },
      testing::ExitedWithCode(0), "");
  platform::FlushSettings("Vornelle Reversi");  // read what the child wrote
  EXPECT_EQ(Stored("Sound"), "False");
  EXPECT_EQ(Stored("Skin"), "4");
  EXPECT_EQ(Stored("White"), moment.white);
  EXPECT_EQ(Stored("Black"), moment.black);
}

INSTANTIATE_TEST_SUITE_P(Moments, SessionEndDeathTest, testing::ValuesIn(Moments),
                         [](const testing::TestParamInfo<Moment>& info) {
                           return std::string(info.param.name);
                         });

using SaveSessionEndDeathTest = MainWindowTest;

TEST_F(SaveSessionEndDeathTest, ASignalDuringASaveEndsTheProgramOnlyAfterTheFileIsComplete) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A folder the child, a fresh run of this program, finds too.
  QDir folder(qEnvironmentVariable("VR_TEST_FOLDER") + "/signal-during-save");
  folder.removeRecursively();
  ASSERT_TRUE(folder.mkpath("."));
  const QString path = folder.filePath("g.sav");
  Open();
  Players("Human", "Human");
  Click(3, 4);
  Click(3, 5);
  ASSERT_EQ(modAI::HistoryLast, 3);
  const test_support::ScopedFileDialogHook dialogs([&](platform::CommonDialog& dialog, bool) {
    kill(getpid(), SIGTERM);
    dialog.FileName = path;
    return 0;
  });
  EXPECT_EXIT(
      {
        DefaultTerminationSignals();
        platform::CatchTerminationSignals();
        window->WatchSessionEnd();
        window->btnSave_Click();
        platform::Yield();
        std::exit(3);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(QFileInfo(path).size(), 3 * 128);
  EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"g.sav"});
  folder.removeRecursively();
}

}  // namespace
}  // namespace mainwindow_test
