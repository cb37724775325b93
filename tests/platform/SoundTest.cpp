#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdlib>
#include <vector>

#include "TraceRecorder.h"
#include "Platform.h"
#include "WaveImage.h"

using platform::detail::ParseWave;

namespace {

void Put32(QByteArray& b, uint32_t v) {
  char le[4];
  qToLittleEndian(v, le);
  b.append(le, 4);
}

void Put16(QByteArray& b, uint16_t v) {
  char le[2];
  qToLittleEndian(v, le);
  b.append(le, 2);
}

void Chunk(QByteArray& b, const char* tag, const QByteArray& body) {
  b.append(tag, 4);
  Put32(b, static_cast<uint32_t>(body.size()));
  b.append(body);
  if (body.size() % 2) b.append('\0');
}

struct WaveSpec {
  int rate = 11025;
  int bits = 8;
  int channels = 1;
  int frames = 1103;  // 0.1 s at 11,025 Hz
  uint16_t formatTag = 1;
  QByteArray before;  // a chunk placed between "fmt " and "data"
  QByteArray after;   // a chunk after "data"
  int level = 32;     // distance from silence, in 8-bit steps
  bool steady = false;  // every sample at +level rather than a square wave of +-level
};

// A complete RIFF WAVE image of a square wave or a steady level.
QByteArray MakeWave(const WaveSpec& s) {
  QByteArray fmt;
  Put16(fmt, s.formatTag);
  Put16(fmt, static_cast<uint16_t>(s.channels));
  Put32(fmt, static_cast<uint32_t>(s.rate));
  Put32(fmt, static_cast<uint32_t>(s.rate * s.channels * s.bits / 8));
  Put16(fmt, static_cast<uint16_t>(s.channels * s.bits / 8));
  Put16(fmt, static_cast<uint16_t>(s.bits));
  QByteArray data;
  for (int i = 0; i < s.frames * s.channels; ++i) {
    const int level = s.steady || (i / 20) % 2 == 0 ? s.level : -s.level;
    if (s.bits == 8)
      data.append(static_cast<char>(128 + level));
    else
      Put16(data, static_cast<uint16_t>(level * 256));
  }
  QByteArray body("WAVE");
  Chunk(body, "fmt ", fmt);
  body.append(s.before);
  Chunk(body, "data", data);
  body.append(s.after);
  QByteArray riff("RIFF");
  Put32(riff, static_cast<uint32_t>(body.size()));
  return riff + body;
}

QByteArray ListChunk(int size) {
  QByteArray b;
  Chunk(b, "LIST", QByteArray(size, 'x'));
  return b;
}

}  // namespace

TEST(WaveImageTest, ReadsPcmFormatsAndIgnoresOtherChunks) {
  struct Case {
    WaveSpec spec;
    int frameBytes;
  };
  WaveSpec slide{44100, 16, 1, 17369, 1, {}, ListChunk(26)};
  WaveSpec down{11025, 8, 1, 543, 1, ListChunk(7), ListChunk(9)};
  WaveSpec gong{8000, 8, 1, 24026, 1, {}, {}};
  WaveSpec stereo{22050, 16, 2, 100, 1, {}, {}};
  for (const Case& c : {Case{slide, 2}, Case{down, 1}, Case{gong, 1}, Case{stereo, 4}}) {
    const auto wave = ParseWave(MakeWave(c.spec));
    ASSERT_TRUE(wave.has_value()) << c.spec.rate;
    EXPECT_EQ(wave->sampleRate, c.spec.rate);
    EXPECT_EQ(wave->bitsPerSample, c.spec.bits);
    EXPECT_EQ(wave->channels, c.spec.channels);
    EXPECT_EQ(wave->samples.size(), c.spec.frames * c.frameBytes);
    EXPECT_EQ(wave->DurationMs(), int64_t{c.spec.frames} * 1000 / c.spec.rate);
  }
}

TEST(WaveImageTest, RefusesDamagedOrUnsupportedImages) {
  const QByteArray good = MakeWave({});
  QByteArray wrongForm = good;
  wrongForm.replace(8, 4, "AVI ");
  QByteArray noFormat("RIFF\0\0\0\0WAVE", 12);
  Chunk(noFormat, "data", QByteArray(100, 'a'));
  QByteArray hugeChunk = good.left(12);
  Chunk(hugeChunk, "LIST", QByteArray(8, 'x'));
  hugeChunk[19] = '\x7F';  // the LIST chunk claims far more than there is
  hugeChunk.append(good.mid(12));

  WaveSpec adpcm;
  adpcm.formatTag = 2;
  WaveSpec bits24;
  bits24.bits = 24;
  WaveSpec silent;
  silent.frames = 0;
  const QByteArray damaged[] = {
      QByteArray(),         QByteArray("RIFF"), good.left(30), wrongForm, noFormat, hugeChunk,
      MakeWave(adpcm),      MakeWave(bits24),   MakeWave(silent),
  };
  for (size_t i = 0; i < std::size(damaged); ++i)
    EXPECT_FALSE(ParseWave(damaged[i]).has_value()) << "case " << i;
}

TEST(WaveImageTest, DataChunkCutShortKeepsItsWholeFrames) {
  WaveSpec spec;
  spec.bits = 16;
  spec.frames = 100;
  const QByteArray cut = MakeWave(spec).chopped(51);  // 25.5 frames missing
  const auto wave = ParseWave(cut);
  ASSERT_TRUE(wave.has_value());
  EXPECT_EQ(wave->samples.size(), 74 * 2);
}

class SoundTest : public ::testing::Test {
 protected:
  TraceRecorder trace;
};

TEST_F(SoundTest, EmptyAndUnknownNamesAreSilentAndStillTraced) {
  platform::PlayWave("", true);
  platform::PlayWave("nosuchsound", true);
  platform::PlayWave("nosuchsound", false);
  EXPECT_EQ(trace.events, (QStringList{"sound:", "sound:nosuchsound", "sound:nosuchsound"}));
  EXPECT_TRUE(platform::WaveResource("").isEmpty());
  EXPECT_TRUE(platform::WaveResource("nosuchsound").isEmpty());
}

TEST_F(SoundTest, GeneratedWavesPlayWaitingOrNot) {
  WaveSpec shortWave;                       // 0.1 s, 8-bit, 11,025 Hz
  WaveSpec wide{44100, 16, 1, 2205, 1, {}, {}};  // 0.05 s, 16-bit
  // The dummy driver plays in real time, so waiting takes the sound's length.
  EXPECT_TRUE(platform::PlayWaveData(MakeWave(shortWave), true));
  EXPECT_TRUE(platform::PlayWaveData(MakeWave(wide), true));
  EXPECT_TRUE(platform::PlayWaveData(MakeWave(shortWave), false));
  // A new sound replaces the one still playing.
  EXPECT_TRUE(platform::PlayWaveData(MakeWave(wide), false));
  EXPECT_FALSE(platform::PlayWaveData(QByteArray("RIFF junk"), true));
  EXPECT_FALSE(platform::PlayWaveData(QByteArray(), false));
  // Playing does not yield and is not traced below PlayWave.
  EXPECT_TRUE(trace.events.isEmpty());
}

TEST_F(SoundTest, EmbeddedSoundsAreFoundWhateverTheLetterCase) {
  const QByteArray slide = platform::WaveResource("slide");
  ASSERT_FALSE(slide.isEmpty());
  EXPECT_EQ(platform::WaveResource("SLIDE"), slide);
  EXPECT_EQ(platform::WaveResource("Slide"), slide);
  for (const char* name : {"slide", "down", "clap", "laugh", "gong"}) {
    const auto wave = ParseWave(platform::WaveResource(name));
    ASSERT_TRUE(wave.has_value()) << name;
    EXPECT_EQ(wave->channels, 1) << name;
  }
  EXPECT_EQ(ParseWave(slide)->sampleRate, 44100);
  EXPECT_EQ(ParseWave(slide)->bitsPerSample, 16);

  platform::PlayWave("down", true);
  platform::PlayWave("Gong", false);
  platform::PlayWave("slide", false);  // cuts the gong off
  EXPECT_EQ(trace.events, (QStringList{"sound:down", "sound:Gong", "sound:slide"}));
}

namespace {

// The five embedded sounds as the device gets them at each of these rates.
constexpr int kDeviceRates[] = {44100, 48000, 22050};
constexpr const char* kSoundNames[] = {"slide", "down", "clap", "laugh", "gong"};

// Sample frames a sound of `frames` at `from` Hz lasts at `to` Hz.
int64_t FramesAt(int64_t frames, int from, int to) {
  return (frames * to + from / 2) / from;
}

// A run of samples of one sign in a raw 16-bit mono recording; silence and a
// change of sign end a run.
struct SignRun {
  int64_t frames = 0;
  int64_t sum = 0;
  int64_t Mean() const { return frames > 0 ? sum / frames : 0; }
};

std::vector<SignRun> Runs(const QByteArray& raw) {
  std::vector<SignRun> runs;
  int sign = 0;
  for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
    const int16_t v = qFromLittleEndian<int16_t>(raw.constData() + i);
    const int s = (v > 0) - (v < 0);
    if (s != 0 && s != sign) runs.emplace_back();
    if (s != 0) {
      ++runs.back().frames;
      runs.back().sum += v;
    }
    sign = s;
  }
  return runs;
}

// A steady 8-bit level of 128 + L, or 16-bit level of 256 L, as a 16-bit device plays it.
int64_t DeviceLevel(const WaveSpec& spec) { return int64_t{spec.level} * 256; }

struct ProbeResult {
  int exitCode = -1;
  QByteArray errors;  // what it printed on the standard error stream
};

void WriteFile(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(text), text.size());
}

// Runs the sound probe (probe/SoundProbe.cpp) with SDL_AUDIODRIVER set to
// `driver`, or unset when it is empty, and the disk driver's output in `disk`.
// Apart from the disk driver it finds no device, whatever this machine has:
// the sound servers' addresses lead nowhere, no server is started, and the
// ALSA library reads a configuration that names no device.
ProbeResult RunProbe(const QString& driver, const QString& disk, const QStringList& args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("SDL_AUDIODRIVER");
  if (!driver.isEmpty()) env.insert("SDL_AUDIODRIVER", driver);
  env.insert("SDL_DISKAUDIOFILE", disk);
  env.insert("SDL_DISKAUDIODELAY", "1");  // a buffer every millisecond: faster than real time
  // A sound server's client keeps its files in the test's folder, not in /tmp.
  const QString folder = QFileInfo(disk).absolutePath();
  env.insert("XDG_RUNTIME_DIR", folder);
  env.insert("HOME", folder);
  env.insert("PULSE_SERVER", "unix:" + folder + "/no-pulse-server");
  env.insert("PIPEWIRE_REMOTE", folder + "/no-pipewire-server");
  WriteFile(folder + "/pulse-client.conf", "autospawn = no\n");
  env.insert("PULSE_CLIENTCONFIG", folder + "/pulse-client.conf");
  WriteFile(folder + "/alsa.conf", "");
  env.insert("ALSA_CONFIG_PATH", folder + "/alsa.conf");
  env.remove("AUDIODEV");  // a device name for ALSA, a device file for OSS
  QProcess probe;
  probe.setProcessEnvironment(env);
  probe.start(VR_SOUND_PROBE, args);
  ProbeResult result;
  if (!probe.waitForFinished(60000)) return result;
  result.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
  result.errors = probe.readAllStandardError();
  return result;
}

class SoundDeviceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::SetSoundIdleClose(2000);
    platform::SetSoundDeviceRate(44100);
  }

  // Steady fixtures of the five sounds' formats and lengths, their levels of
  // alternating sign so that back-to-back sounds stay apart on the device.
  QStringList SteadyFixtures() {
    QStringList paths;
    int level = 72;
    for (const char* name : kSoundNames) {
      const auto wave = ParseWave(platform::WaveResource(name));
      WaveSpec spec;
      spec.rate = wave->sampleRate;
      spec.bits = wave->bitsPerSample;
      spec.frames = static_cast<int>(wave->samples.size() * 8 / wave->bitsPerSample);
      spec.steady = true;
      spec.level = level;
      level = -level;
      fixtures.push_back(spec);
      QFile file(dir.filePath(QString(name) + ".wav"));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(MakeWave(spec));
      paths << file.fileName();
    }
    return paths;
  }

  QTemporaryDir dir;
  std::vector<WaveSpec> fixtures;
};

}  // namespace

TEST_F(SoundDeviceTest, EverySoundIsConvertedWholeForEveryDeviceRate) {
  for (const int rate : kDeviceRates) {
    platform::SetSoundDeviceRate(rate);
    for (const char* name : kSoundNames) {
      const auto wave = ParseWave(platform::WaveResource(name));
      const int64_t frames = wave->samples.size() * 8 / wave->bitsPerSample;
      EXPECT_NEAR(platform::SoundDeviceFrames(name), FramesAt(frames, wave->sampleRate, rate), 2)
          << name << " at " << rate << " Hz";
      ASSERT_EQ(platform::SoundDeviceRate(), rate);
    }
  }
}

TEST_F(SoundDeviceTest, DiskDriverReceivesEverySampleOfEachSound) {
  const QStringList sounds = SteadyFixtures();
  const QString disk = dir.filePath("device.raw");
  for (const int rate : kDeviceRates) {
    const ProbeResult run = RunProbe("disk", disk, QStringList{QString::number(rate)} + sounds);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile played(disk);
    ASSERT_TRUE(played.open(QIODevice::ReadOnly));
    const std::vector<SignRun> runs = Runs(played.readAll());
    ASSERT_EQ(runs.size(), fixtures.size()) << rate << " Hz";
    for (size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(testing::Message() << kSoundNames[i] << " at " << rate << " Hz");
      EXPECT_NEAR(runs[i].frames, FramesAt(fixtures[i].frames, fixtures[i].rate, rate), 2);
      // The sign and the level come through (within the resampler's ripple).
      const int64_t level = DeviceLevel(fixtures[i]);
      EXPECT_NEAR(runs[i].Mean(), level, std::abs(level) / 20);
    }
  }
}

// With no sound device, failing to open one prints nothing, at the first sound
// and at every retry, and the program goes on. The ALSA library, tried on its
// own or after the sound servers, would say that it finds no device.
TEST_F(SoundDeviceTest, OpeningTheDeviceSaysNothingOnTheTerminal) {
  WaveSpec silence;
  silence.steady = true;
  silence.level = 0;
  QFile file(dir.filePath("silence.wav"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(MakeWave(silence));
  file.close();
  // Retried at every sound.
  const QStringList args{"--retry-after", "0", "44100", file.fileName(), file.fileName(), "down"};
  for (const QString& driver : {QString(), QString("alsa")}) {
    const ProbeResult run = RunProbe(driver, dir.filePath("unused.raw"), args);
    EXPECT_EQ(run.exitCode, 0) << driver.toStdString();
    EXPECT_EQ(run.errors.toStdString(), "") << driver.toStdString();
  }
}

// No device at the first sound; the disk driver is there from the second on,
// and the sound layer is not told. Once the retry interval has passed, the
// next sound tries again, finds it and plays whole; within the interval
// nothing is tried and the sound is dropped.
TEST_F(SoundDeviceTest, ADeviceThatTurnsUpLaterIsUsed) {
  const QString down = SteadyFixtures()[1];
  const QString disk = dir.filePath("device.raw");
  struct Case {
    const char* retryAfterMs;
    const char* pauseMs;
    size_t played;
  };
  for (const Case& c : {Case{"50", "100", 1}, Case{"600000", "0", 0}}) {
    QFile::remove(disk);
    const ProbeResult run =
        RunProbe("alsa", disk, {"--retry-after", c.retryAfterMs, "--then", "disk", "--pause",
                                c.pauseMs, "44100", down, down});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile played(disk);
    const std::vector<SignRun> runs =
        played.open(QIODevice::ReadOnly) ? Runs(played.readAll()) : std::vector<SignRun>{};
    ASSERT_EQ(runs.size(), c.played) << "retry after " << c.retryAfterMs << " ms";
    if (c.played > 0) {
      EXPECT_NEAR(runs[0].frames, FramesAt(fixtures[1].frames, fixtures[1].rate, 44100), 2);
    }
  }
}

namespace {

// Runs the message loop until the device is no longer in that state, for at
// most 10 s.
void WaitWhileDeviceIs(platform::SoundDeviceState state) {
  const int64_t giveUp = platform::MonotonicNs() + 10'000'000'000;
  while (platform::SoundDevice() == state && platform::MonotonicNs() < giveUp)
    platform::YieldUntil(platform::MonotonicNs() + 5'000'000);
}

}  // namespace

// The device rests once its sound has played: paused at once after a sound
// waited for, and once its queue has drained after one that was not, never
// with samples still queued; closed when it has been paused for the idle
// time. The next sound resumes or reopens it.
TEST_F(SoundDeviceTest, TheDeviceRestsOnceItsSoundHasPlayed) {
  using platform::SoundDeviceState;
  const QByteArray wav = MakeWave({});  // 0.1 s
  ASSERT_TRUE(platform::PlayWaveData(wav, true));
  EXPECT_EQ(platform::SoundDevice(), SoundDeviceState::Paused);

  ASSERT_TRUE(platform::PlayWaveData(wav, false));
  EXPECT_EQ(platform::SoundDevice(), SoundDeviceState::Playing);
  WaitWhileDeviceIs(SoundDeviceState::Playing);
  EXPECT_EQ(platform::SoundDevice(), SoundDeviceState::Paused);
  EXPECT_EQ(platform::QueuedSoundFrames(), 0);

  platform::SetSoundIdleClose(50);
  for (const bool wait : {true, false}) {
    SCOPED_TRACE(wait ? "waited for" : "not waited for");
    ASSERT_TRUE(platform::PlayWaveData(wav, wait));
    WaitWhileDeviceIs(SoundDeviceState::Playing);
    WaitWhileDeviceIs(SoundDeviceState::Paused);
    EXPECT_EQ(platform::SoundDevice(), SoundDeviceState::Closed);
    EXPECT_EQ(platform::SoundDeviceRate(), 0);
  }
  ASSERT_TRUE(platform::PlayWaveData(wav, false));
  EXPECT_EQ(platform::SoundDevice(), SoundDeviceState::Playing);
  EXPECT_GT(platform::QueuedSoundFrames(), 0);
}
