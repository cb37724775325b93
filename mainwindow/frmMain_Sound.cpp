// Sound effects, the animation pause and the two sound buttons. The callers
// test SoundOn before every request.
#include <QPushButton>

#include "frmMain.h"
#include "modEffects.h"

void frmMain::PlaySound(const QString& soundName) {
  if (!soundName.isEmpty()) platform::PlayWave(soundName, true);
  platform::Yield();
}

void frmMain::PlaySoundCont(const QString& soundName) {
  if (!soundName.isEmpty()) platform::PlayWave(soundName, false);
  platform::Yield();
}

void frmMain::Pause(int16_t milliseconds) {
  platform::Trace("pause", QString::number(milliseconds));
  // Compared in nanoseconds: whole milliseconds, truncated, could end the
  // wait up to one millisecond early.
  platform::YieldUntil(platform::MonotonicNs() + int64_t{milliseconds} * 1000000);
}

void frmMain::btnSound_Click() {
  if (RefusedWhileBusy(Command::Sound)) return;
  modEffects::SoundOn = true;
  btnSound->setEnabled(false);
  btnNoSound->setEnabled(true);
}

void frmMain::btnNoSound_Click() {
  if (RefusedWhileBusy(Command::Sound)) return;
  modEffects::SoundOn = false;
  btnSound->setEnabled(true);
  btnNoSound->setEnabled(false);
}
