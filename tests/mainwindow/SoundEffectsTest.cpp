// The main window's sound requests and its pause, on SDL's dummy audio
// driver, which takes queued sound at the pace a real device plays it. Only
// lower bounds of time are checked.
#include <chrono>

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

  static milliseconds Length(const char* name) {
    return milliseconds(platform::detail::ParseWave(platform::WaveResource(name))->DurationMs());
  }
};

}  // namespace

TEST_F(SoundEffectsTest, PlaySoundReturnsOnlyWhenTheSoundHasPlayed) {
  for (const char* name : {"down", "slide"}) {
    const auto start = Clock::now();
    window->PlaySound(name);
    EXPECT_GE(Clock::now() - start, Length(name)) << name;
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
