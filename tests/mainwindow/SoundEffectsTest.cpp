// The main window's sound requests and its pause, on SDL's dummy audio
// driver, which takes queued sound at the pace a real device plays it. Only
// lower bounds of time are checked.
#include <sys/resource.h>

#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "MainWindowFixture.h"
#include "Platform.h"
#include "WaveImage.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class SoundEffectsTest : public mainwindow_test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Open(true);
  }

  // How long the dummy driver takes to play the named sound: it takes a
  // buffer of kBufferFrames frames every whole millisecond count below the
  // buffer's length, so it runs a little faster than real time.
  static milliseconds DummyDevicePlayTime(const char* name) {
    constexpr int64_t kBufferFrames = 1024;
    const int64_t buffers = (platform::SoundDeviceFrames(name) + kBufferFrames - 1) / kBufferFrames;
    return milliseconds(buffers * (kBufferFrames * 1000 / platform::SoundDeviceRate()));
  }
};

// CPU time this thread has used.
milliseconds ThreadCpu() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  const auto us = [](const timeval& t) { return int64_t{t.tv_sec} * 1000000 + t.tv_usec; };
  return milliseconds((us(usage.ru_utime) + us(usage.ru_stime)) / 1000);
}

}  // namespace

TEST_F(SoundEffectsTest, PlaySoundReturnsOnlyWhenTheSoundHasPlayed) {
  for (const char* name : {"down", "slide"}) {
    // A device opened afresh takes its first buffer at once: the shortest wait.
    platform::SetSoundDeviceRate(44100);
    const milliseconds playTime = DummyDevicePlayTime(name);
    const auto start = Clock::now();
    window->PlaySound(name);
    EXPECT_GE(Clock::now() - start, playTime) << name;
    EXPECT_EQ(platform::QueuedSoundFrames(), 0) << name;
  }
  EXPECT_EQ(events, (std::vector<std::string>{"sound:down", "yield", "sound:slide", "yield"}));
}

TEST_F(SoundEffectsTest, PlaySoundContReturnsWhileTheSoundIsStillQueued) {
  window->PlaySoundCont("gong");  // three seconds long
  EXPECT_GT(platform::QueuedSoundFrames(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"sound:gong", "yield"}));
}

TEST_F(SoundEffectsTest, ANewSoundEndsTheOneStillPlaying) {
  window->PlaySoundCont("gong");
  window->PlaySoundCont("clap");
  const int64_t queued = platform::QueuedSoundFrames();
  EXPECT_GT(queued, 0);
  EXPECT_LE(queued, platform::SoundDeviceFrames("clap"));  // nothing of the gong is left
  window->PlaySound("down");  // waits for the down alone: the clap is gone
  EXPECT_EQ(platform::QueuedSoundFrames(), 0);
}

TEST_F(SoundEffectsTest, PauseLastsAtLeastItsTime) {
  for (const int16_t ms : {1, 2, 3, 5, 10, 20}) {
    for (int i = 0; i < 10; ++i) {
      const auto start = Clock::now();
      window->Pause(ms);
      EXPECT_GE(Clock::now() - start, milliseconds(ms)) << "Pause(" << ms << ")";
    }
  }
}

TEST_F(SoundEffectsTest, PauseOfNoTimeReturnsWithoutYielding) {
  window->Pause(0);
  window->Pause(-5);
  EXPECT_EQ(events, (std::vector<std::string>{"pause:0", "pause:-5"}));
}

// A long pause sleeps between events, yet answers each as soon as it comes:
// a timer's and one posted from another thread, 100 ms into the second.
TEST_F(SoundEffectsTest, PauseSleepsButAnswersEveryEventAsItComes) {
  using Ns = std::chrono::nanoseconds;
  std::atomic<int64_t> postedNs{0};
  int64_t timerNs = 0;
  int64_t answeredNs = 0;
  const int64_t start = platform::MonotonicNs();
  QTimer::singleShot(100, [&] { timerNs = platform::MonotonicNs(); });
  std::thread poster([&] {
    std::this_thread::sleep_for(milliseconds(100));
    postedNs = platform::MonotonicNs();
    QMetaObject::invokeMethod(qApp, [&] { answeredNs = platform::MonotonicNs(); },
                              Qt::QueuedConnection);
  });
  const milliseconds cpuBefore = ThreadCpu();
  window->Pause(1000);
  const milliseconds cpu = ThreadCpu() - cpuBefore;
  const int64_t end = platform::MonotonicNs();
  poster.join();

  EXPECT_GE(Ns(end - start), milliseconds(1000));
  EXPECT_LT(cpu, milliseconds(200));
  // Each handler ran inside the pause (nothing else runs events), and soon.
  EXPECT_GT(timerNs, start);
  EXPECT_LT(Ns(timerNs - start), milliseconds(600)) << "the timer was answered late";
  EXPECT_GE(answeredNs, postedNs.load());
  EXPECT_LT(Ns(answeredNs - postedNs), milliseconds(500)) << "the posted event waited";
  EXPECT_EQ(events.front(), "pause:1000");
  EXPECT_GT(Count("yield"), 0);
}
