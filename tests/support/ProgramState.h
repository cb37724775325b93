#pragma once
// The whole program's state as a test starts from: the engine's game-wide
// variables and seams, modEffects' presentation settings, the settings store
// and no platform hook.

#include "EngineState.h"
#include "PlatformState.h"
#include "modEffects.h"

namespace test_support {

inline void ResetProgramState() {
  ResetPlatform();
  ResetEngine();
  modEffects::ResetPresentationSettings();
}

}  // namespace test_support
