#pragma once
// The engine as a test starts from: every game-wide variable at its
// start-of-program value and the do-nothing seams with the random source
// back at its fixed start.

#include "modAI.h"

namespace test_support {

inline void ResetEngine() {
  modAI::ResetGameState();
  modAI::SetSearchDisplay(nullptr);
  modAI::SetYielder(nullptr);
  modAI::SetRandomSource(nullptr);
}

}  // namespace test_support
