// Termination signals, sent for real to this process: each is held until the
// message loop runs the reaction, and the process lives on until it does.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QString>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "HookGuards.h"
#include "Platform.h"

namespace {

class TerminationTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Whatever the test runner left ignored, each signal starts caught.
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_DFL);
    platform::CatchTerminationSignals();
    reaction.Set([this] { ++reactions; });
  }
  void TearDown() override {
    reaction.Set(nullptr);
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_DFL);
  }

  void Send(int number) { ASSERT_EQ(kill(getpid(), number), 0); }

  // Yields until the reaction has run; a generous bound instead of a hang.
  void YieldUntilAnswered(int count) {
    for (int i = 0; i < 100000 && reactions < count; ++i) platform::Yield();
  }

  test_support::ScopedTerminationReaction reaction;
  int reactions = 0;
};

TEST_P(TerminationTest, TheSignalWaitsForTheMessageLoopAndIsAnsweredOnce) {
  Send(GetParam());
  EXPECT_EQ(reactions, 0) << "the reaction ran inside the signal handler";
  YieldUntilAnswered(1);
  EXPECT_EQ(reactions, 1);
  for (int i = 0; i < 100; ++i) platform::Yield();
  EXPECT_EQ(reactions, 1);
}

INSTANTIATE_TEST_SUITE_P(EachSignal, TerminationTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

using TerminationSequenceTest = TerminationTest;

TEST_F(TerminationSequenceTest, ASignalAfterTheAnswerGetsAnAnswerOfItsOwn) {
  Send(SIGTERM);
  YieldUntilAnswered(1);
  Send(SIGINT);
  YieldUntilAnswered(2);
  EXPECT_EQ(reactions, 2);
}

TEST_F(TerminationSequenceTest, ASignalBeforeTheReactionIsSetWaitsForIt) {
  platform::OnTerminationSignal(nullptr);
  Send(SIGTERM);
  platform::OnTerminationSignal([this] { reactions += 10; });
  YieldUntilAnswered(10);
  EXPECT_EQ(reactions, 10);
}

// The whole road in a child: the reaction ends the program with EndProgram.
TEST(TerminationDeathTest, TheReactionCanEndTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::CatchTerminationSignals();
        platform::OnTerminationSignal([] { platform::EndProgram(5); });
        kill(getpid(), SIGTERM);
        for (int i = 0; i < 100000; ++i) platform::Yield();
        std::exit(1);
      },
      ::testing::ExitedWithCode(5), "");
}

// A program that hangs never answers: a second signal before the answer ends
// the process the default way, by the second signal.
TEST(TerminationDeathTest, ASecondSignalBeforeTheAnswerEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::pair<int, int> pairs[] = {{SIGTERM, SIGTERM}, {SIGHUP, SIGINT}};
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(sigabbrev_np(second));
    EXPECT_EXIT(
        {
          for (const int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_DFL);
          platform::CatchTerminationSignals();
          platform::OnTerminationSignal([] { platform::EndProgram(5); });
          kill(getpid(), first);
          kill(getpid(), second);
          std::_Exit(1);
        },
        ::testing::KilledBySignal(second), "");
  }
}

// An ending that hangs (a settings write that never finishes) is a program
// that hangs: a second signal during the reaction ends the process.
TEST(TerminationDeathTest, ASecondSignalDuringTheReactionEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        for (const int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_DFL);
        platform::CatchTerminationSignals();
        platform::OnTerminationSignal([] {
          kill(getpid(), SIGINT);
          std::_Exit(1);
        });
        kill(getpid(), SIGTERM);
        for (int i = 0; i < 100000; ++i) platform::Yield();
        std::_Exit(2);
      },
      ::testing::KilledBySignal(SIGINT), "");
}

// Started with nohup: SIGHUP stays ignored, the others are caught.
TEST(TerminationDeathTest, AnIgnoredSignalStaysIgnored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        std::signal(SIGTERM, SIG_DFL);
        platform::CatchTerminationSignals();
        platform::OnTerminationSignal([] { std::_Exit(2); });
        kill(getpid(), SIGHUP);
        for (int i = 0; i < 1000; ++i) platform::Yield();
        struct sigaction hangUp = {};
        sigaction(SIGHUP, nullptr, &hangUp);
        if (hangUp.sa_handler != SIG_IGN) std::_Exit(3);
        platform::OnTerminationSignal([] { platform::EndProgram(5); });
        kill(getpid(), SIGTERM);
        for (int i = 0; i < 100000; ++i) platform::Yield();
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(5), "");
}

// The child's part of the test below: its exit status, 20 when all is well.
int WriteSignalsChild(const std::string& file) {
  for (const int s : {SIGPIPE, SIGXFSZ}) std::signal(s, SIG_DFL);
  platform::IgnoreWriteSignals();
  int ends[2];
  if (pipe(ends) != 0) return 10;
  close(ends[0]);
  if (write(ends[1], "x", 1) != -1 || errno != EPIPE) return 11;
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const rlimit none = {0, RLIM_INFINITY};
  if (fd < 0 || setrlimit(RLIMIT_FSIZE, &none) != 0) return 12;
  if (write(fd, "x", 1) != -1 || errno != EFBIG) return 13;
  const pid_t child = fork();
  if (child == 0) {
    // Bit n - 1 of the set stands for signal n.
    execl("/bin/sh", "sh", "-c",
          "m=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status); "
          "exit $(( (0x$m >> 12 & 1) + (0x$m >> 24 & 1) * 2 + 20 ))",
          static_cast<char*>(nullptr));
    std::_Exit(14);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 15;
  return WEXITSTATUS(status);
}

// A write to a pipe whose reader has gone and one past the file-size limit
// fail instead of ending the process, and a program started from it gets
// both signals at their defaults (a shell reads its own ignored set).
TEST(WriteSignalsDeathTest, AWriteThatWouldSignalFailsAndStartedProgramsGetTheDefaults) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In the run's folder, which the child, a fresh run of this program, shares.
  const std::string file = qEnvironmentVariable("VR_TEST_FOLDER").toStdString() + "/big";
  EXPECT_EXIT(std::_Exit(WriteSignalsChild(file)), testing::ExitedWithCode(20), "");
  unlink(file.c_str());
}

}  // namespace
