// Sound effects through SDL2 audio: one output device opened on first use,
// one sound at a time (a new sound drops what is still queued), waiting or
// not. Each embedded sound is converted to the device's format once. The
// device is paused once its queue has drained and closed when it has been
// idle a while: SDL2 feeds a paused device silence at the full rate, so only
// closing it lets its thread, the sound server and the card rest. Every
// failure is silent, on the terminal too.
#include "Platform.h"
#include "WaveImage.h"

#include <SDL.h>
#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace {

using detail::WaveImage;

// The ALSA library reports a missing sound card on the standard error stream,
// several lines at every attempt to open a device. Its handler is replaced by
// one that says nothing. The library is held open for the whole run so the
// handler stays in place when SDL closes and opens it again.
void SayNothing(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return true;
    using SetHandler = int (*)(decltype(&SayNothing));
    const auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(&SayNothing);
    return true;
  }();
  (void)done;
}

// A sound in the device's format, ready to be queued.
struct DeviceSound {
  std::vector<Uint8> pcm;
  int64_t durationMs = 0;
};

class AudioOutput {
 public:
  static AudioOutput& Instance() {
    static AudioOutput output;
    return output;
  }

  // The embedded sound of that name, converted at its first use.
  const DeviceSound* Resource(const QString& name) {
    if (!Ready()) return nullptr;
    const QString key = name.toUpper();
    auto it = converted_.constFind(key);
    if (it == converted_.constEnd()) {
      DeviceSound sound;
      if (!Prepare(WaveResource(name), sound)) return nullptr;
      it = converted_.insert(key, std::move(sound));
    }
    return &*it;
  }

  // A WAVE image made ready for the device; false for damaged data or no device.
  bool Prepare(const QByteArray& wav, DeviceSound& sound) {
    const std::optional<WaveImage> wave = detail::ParseWave(wav);
    if (!wave || !Ready() || !ToDeviceFormat(*wave, sound.pcm)) return false;
    sound.durationMs = wave->DurationMs();
    return true;
  }

  // Plays on the device that Resource or Prepare made the sound for.
  bool Play(const DeviceSound& sound, bool wait) {
    if (device_ == 0) return false;
    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, sound.pcm.data(), static_cast<Uint32>(sound.pcm.size())) != 0)
      return false;
    SDL_PauseAudioDevice(device_, 0);
    if (wait) {
      WaitUntilPlayed(sound.durationMs);
      SDL_PauseAudioDevice(device_, 1);
      pausedAtMs_ = MonotonicMs();
      WatchIn(idleCloseMs_);
    } else {
      WatchIn(sound.durationMs);
    }
    return true;
  }

  // Pauses the device once its queue has drained, closes it once it has
  // been paused for the idle time, and otherwise looks again when either
  // can be due.
  void Watch() {
    if (device_ == 0) return;
    const int64_t now = MonotonicMs();
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING) {
      const int64_t queued = QueuedFrames();
      if (queued > 0) {
        WatchIn(queued * 1000 / spec_.freq + 1);
        return;
      }
      // The device has taken the last samples into its own buffer: pausing
      // now plays them and only then silence.
      SDL_PauseAudioDevice(device_, 1);
      pausedAtMs_ = now;
    }
    if (now - pausedAtMs_ >= idleCloseMs_)
      Close();
    else
      WatchIn(pausedAtMs_ + idleCloseMs_ - now);
  }

  SoundDeviceState State() const {
    if (device_ == 0) return SoundDeviceState::Closed;
    return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING ? SoundDeviceState::Playing
                                                                  : SoundDeviceState::Paused;
  }

  void SetIdleClose(int64_t ms) { idleCloseMs_ = ms; }

  void Reopen(int hz) {
    Close();
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    rate_ = hz;
    failedAtMs_ = kNever;
  }

  void SetRetryInterval(int64_t ms) { retryAfterMs_ = ms; }

  int Rate() const { return device_ != 0 ? spec_.freq : 0; }

  int64_t Frames(size_t bytes) const {
    const int frameBytes = SDL_AUDIO_BITSIZE(spec_.format) / 8 * spec_.channels;
    return device_ != 0 && frameBytes > 0 ? static_cast<int64_t>(bytes) / frameBytes : 0;
  }

  int64_t QueuedFrames() const {
    return device_ != 0 ? Frames(SDL_GetQueuedAudioSize(device_)) : 0;
  }

 private:
  static constexpr int kWaitStepMs = 2;

  bool Ready() {
    if (device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED)
      Close();  // the device went away
    if (device_ != 0) return true;
    const int64_t now = MonotonicMs();
    if (failedAtMs_ != kNever && now - failedAtMs_ < retryAfterMs_) return false;
    if (Open()) return true;
    failedAtMs_ = now;
    return false;
  }

  bool Open() {
    QuietAlsa();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kAppName);
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec desired{};
    desired.freq = rate_;
    desired.format = AUDIO_S16SYS;
    desired.channels = 1;
    desired.samples = 1024;
    desired.callback = nullptr;  // fed with SDL_QueueAudio
    device_ = SDL_OpenAudioDevice(nullptr, 0, &desired, &spec_,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE |
                                      SDL_AUDIO_ALLOW_FORMAT_CHANGE |
                                      SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
      // The next attempt chooses the audio driver afresh, so that a sound
      // server or card that turns up later is found.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    return true;  // paused until the first sound is queued
  }

  void Close() {
    if (watch_) watch_->stop();
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    converted_.clear();
  }

  // Runs Watch from the message loop after ms; without an application
  // object there is none, and the device stays as it is.
  void WatchIn(int64_t ms) {
    if (QCoreApplication::instance() == nullptr) return;
    if (!watch_) {
      watch_ = new QTimer(QCoreApplication::instance());
      watch_->setSingleShot(true);
      QObject::connect(watch_, &QTimer::timeout, [this] { Watch(); });
    }
    watch_->start(static_cast<int>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int>::max())));
  }

  // The sound's samples in the device's format. An SDL audio stream would
  // keep the resampler's last samples back; a one-shot conversion gives them
  // all.
  bool ToDeviceFormat(const WaveImage& wave, std::vector<Uint8>& out) const {
    const SDL_AudioFormat format = wave.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(wave.channels), wave.sampleRate,
                          spec_.format, spec_.channels, spec_.freq) < 0)
      return false;
    const auto length = static_cast<int>(wave.samples.size());
    out.assign(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult), 0);
    std::memcpy(out.data(), wave.samples.constData(), static_cast<size_t>(length));
    if (cvt.needed) {
      cvt.buf = out.data();
      cvt.len = length;
      if (SDL_ConvertAudio(&cvt) != 0) return false;
      out.resize(static_cast<size_t>(cvt.len_cvt));
    }
    return !out.empty();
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
  int rate_ = 44100;
  int64_t failedAtMs_ = kNever;
  int64_t retryAfterMs_ = 30000;
  int64_t idleCloseMs_ = 2000;
  int64_t pausedAtMs_ = 0;
  QPointer<QTimer> watch_;  // a child of the application, so it ends with it
  QHash<QString, DeviceSound> converted_;  // by upper-case name, for the open device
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
  AudioOutput& output = AudioOutput::Instance();
  DeviceSound sound;
  return output.Prepare(wav, sound) && output.Play(sound, wait);
}

void PlayWave(const QString& name, bool wait) {
  Trace("sound", name);
  if (name.isEmpty() || !SoundTable().contains(name.toUpper())) return;
  AudioOutput& output = AudioOutput::Instance();
  if (const DeviceSound* sound = output.Resource(name)) output.Play(*sound, wait);
}

void SetSoundDeviceRate(int hz) { AudioOutput::Instance().Reopen(hz); }

void SetSoundRetryInterval(int64_t ms) { AudioOutput::Instance().SetRetryInterval(ms); }

int SoundDeviceRate() { return AudioOutput::Instance().Rate(); }

int64_t SoundDeviceFrames(const QString& name) {
  AudioOutput& output = AudioOutput::Instance();
  const DeviceSound* sound = output.Resource(name);
  return sound != nullptr ? output.Frames(sound->pcm.size()) : 0;
}

int64_t QueuedSoundFrames() { return AudioOutput::Instance().QueuedFrames(); }

SoundDeviceState SoundDevice() { return AudioOutput::Instance().State(); }

void SetSoundIdleClose(int64_t ms) { AudioOutput::Instance().SetIdleClose(ms); }

}  // namespace platform
