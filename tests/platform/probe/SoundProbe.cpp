// Plays sounds through the platform layer, each to its end, for tests that
// look at what the audio driver received or printed:
//   sound_probe [--reopen] [--then DRIVER] RATE SOUND...
// RATE is the sample rate asked of the device. A SOUND is a WAVE file or the
// name of an embedded sound. --reopen opens the device anew for every sound;
// --then switches to the SDL audio driver DRIVER after the first sound.
#include <cstdlib>
#include <cstring>

#include <QFile>
#include <QString>

#include "Platform.h"

int main(int argc, char** argv) {
  bool reopen = false;
  const char* then = nullptr;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    if (std::strcmp(argv[i], "--reopen") == 0) reopen = true;
    if (std::strcmp(argv[i], "--then") == 0 && i + 1 < argc) then = argv[++i];
  }
  if (i >= argc) return 2;
  const int rate = std::atoi(argv[i++]);
  platform::SetSoundDeviceRate(rate);
  for (int first = i; i < argc; ++i) {
    if (i > first) {
      if (then != nullptr) setenv("SDL_AUDIODRIVER", then, 1);
      if (reopen || then != nullptr) platform::SetSoundDeviceRate(rate);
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
