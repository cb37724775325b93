// Sound effects through SDL2 audio: one output device opened on first use,
// one sound at a time (a new sound drops what is still queued), waiting or
// not. Every failure is silent.
#include "Platform.h"
#include "WaveImage.h"

#include <SDL.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <limits>
#include <vector>

namespace platform {

namespace {

using detail::WaveImage;

class AudioOutput {
 public:
  static AudioOutput& Instance() {
    static AudioOutput output;
    return output;
  }

  bool Play(const WaveImage& wave, bool wait) {
    if (!Ready()) return false;
    std::vector<Uint8> pcm;
    if (!Convert(wave, pcm)) return false;
    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, pcm.data(), static_cast<Uint32>(pcm.size())) != 0) return false;
    if (wait) WaitUntilPlayed(wave.DurationMs());
    return true;
  }

 private:
  static constexpr int64_t kRetryAfterMs = 30000;
  static constexpr int kWaitStepMs = 2;

  bool Ready() {
    if (device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
      SDL_CloseAudioDevice(device_);  // the device went away
      device_ = 0;
    }
    if (device_ != 0) return true;
    const int64_t now = MonotonicMs();
    if (failedAtMs_ != kNever && now - failedAtMs_ < kRetryAfterMs) return false;
    if (Open()) return true;
    failedAtMs_ = now;
    return false;
  }

  bool Open() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Vornelle Reversi");
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec desired{};
    desired.freq = 44100;
    desired.format = AUDIO_S16SYS;
    desired.channels = 1;
    desired.samples = 1024;
    desired.callback = nullptr;  // fed with SDL_QueueAudio
    device_ = SDL_OpenAudioDevice(nullptr, 0, &desired, &spec_,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE |
                                      SDL_AUDIO_ALLOW_FORMAT_CHANGE |
                                      SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  // The sound's samples in the device's format.
  bool Convert(const WaveImage& wave, std::vector<Uint8>& out) const {
    const SDL_AudioFormat format = wave.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    const auto* samples = reinterpret_cast<const Uint8*>(wave.samples.constData());
    const auto length = static_cast<int>(wave.samples.size());
    if (format == spec_.format && wave.channels == spec_.channels && wave.sampleRate == spec_.freq) {
      out.assign(samples, samples + length);
      return true;
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(wave.channels),
                                                 wave.sampleRate, spec_.format, spec_.channels,
                                                 spec_.freq);
    if (stream == nullptr) return false;
    bool ok = SDL_AudioStreamPut(stream, samples, length) == 0 && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
      out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
      const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
      ok = got >= 0;
      if (ok) out.resize(static_cast<size_t>(got));
    }
    SDL_FreeAudioStream(stream);
    return ok && !out.empty();
  }

  // Sleeps until the queue has drained and the device has played its last
  // buffer. Bounded by the sound's length, so a stalled device cannot hang us.
  void WaitUntilPlayed(int64_t durationMs) const {
    const int64_t bufferMs = spec_.freq > 0 ? int64_t{spec_.samples} * 1000 / spec_.freq : 0;
    const int64_t deadline = MonotonicMs() + durationMs + 2 * bufferMs + 1000;
    while (SDL_GetQueuedAudioSize(device_) > 0 && MonotonicMs() < deadline) SDL_Delay(kWaitStepMs);
    SDL_Delay(static_cast<Uint32>(bufferMs));
  }

  static constexpr int64_t kNever = std::numeric_limits<int64_t>::min();
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  int64_t failedAtMs_ = kNever;
};

// Upper-case base name -> resource path of every embedded sound.
const QHash<QString, QString>& SoundTable() {
  static const QHash<QString, QString> table = [] {
    QHash<QString, QString> t;
    const QDir dir(QStringLiteral(":/sounds"));
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
      if (info.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0)
        t.insert(info.completeBaseName().toUpper(), info.filePath());
    }
    return t;
  }();
  return table;
}

}  // namespace

QByteArray WaveResource(const QString& name) {
  if (name.isEmpty()) return QByteArray();
  const auto it = SoundTable().constFind(name.toUpper());
  if (it == SoundTable().constEnd()) return QByteArray();
  QFile file(*it);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

bool PlayWaveData(const QByteArray& wav, bool wait) {
  const std::optional<WaveImage> wave = detail::ParseWave(wav);
  if (!wave) return false;
  return AudioOutput::Instance().Play(*wave, wait);
}

void PlayWave(const QString& name, bool wait) {
  Trace("sound", name);
  PlayWaveData(WaveResource(name), wait);
}

}  // namespace platform
