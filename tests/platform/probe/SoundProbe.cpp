// Plays sounds through the platform layer, each to its end, for tests that
// look at what the audio driver received or printed:
//   sound_probe [--retry-after MS] [--then DRIVER] [--pause MS] RATE SOUND...
// RATE is the sample rate asked of the device. A SOUND is a WAVE file or the
// name of an embedded sound. --retry-after sets how long the sound layer waits
// after a failure to open a device before it tries again. --then names the SDL
// audio driver for every sound after the first; the layer is not told, so
// only its own retry can pick the driver up. --pause sleeps MS before every
// sound after the first.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <QFile>
#include <QString>

#include "Platform.h"

int main(int argc, char** argv) {
  const char* then = nullptr;
  int pauseMs = 0;
  int i = 1;
  for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
    const char* value = argv[i + 1];
    if (std::strcmp(argv[i], "--retry-after") == 0)
      platform::SetSoundRetryInterval(std::atoi(value));
    else if (std::strcmp(argv[i], "--then") == 0)
      then = value;
    else if (std::strcmp(argv[i], "--pause") == 0)
      pauseMs = std::atoi(value);
    else
      return 2;
  }
  if (i >= argc) return 2;
  const int rate = std::atoi(argv[i++]);
  platform::SetSoundDeviceRate(rate);
  for (int first = i; i < argc; ++i) {
    if (i > first) {
      if (then != nullptr) setenv("SDL_AUDIODRIVER", then, 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    const QString sound = QString::fromLocal8Bit(argv[i]);
    QFile file(sound);
    if (file.open(QIODevice::ReadOnly))
      platform::PlayWaveData(file.readAll(), true);
    else
      platform::PlayWave(sound, true);
  }
  // Closing the device lets the driver finish writing its last buffer before
  // the program ends.
  platform::SetSoundDeviceRate(rate);
  return 0;
}
