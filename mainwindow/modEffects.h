#pragma once
// Presentation settings shared by the windows.

#include <QString>
#include <cstdint>

namespace modEffects {

constexpr uint8_t SkinGreen = 1;
constexpr uint8_t SkinCyan = 2;
constexpr uint8_t SkinMarble = 3;
constexpr uint8_t SkinWater = 4;
constexpr uint8_t SkinPicture = 99;

extern bool SoundOn;
extern uint8_t CurrentSkin;
extern QString SkinFileName;

// Puts the three back to their start-of-program values (off, 0, empty).
void ResetPresentationSettings();

}  // namespace modEffects
