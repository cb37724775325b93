#include "modEffects.h"

namespace modEffects {

bool SoundOn = false;
uint8_t CurrentSkin = 0;
QString SkinFileName;

}  // namespace modEffects
