#include "modEffects.h"

namespace modEffects {

bool SoundOn = false;
uint8_t CurrentSkin = 0;
QString SkinFileName;

// Every variable above is put back here too.
void ResetPresentationSettings() {
  SoundOn = false;
  CurrentSkin = 0;
  SkinFileName.clear();
}

}  // namespace modEffects
