// The window's hooks into the engine, with do-nothing defaults.
#include <random>

#include "EngineInternal.h"

namespace modAI {

namespace {

// Lets the engine call its display without testing for null.
class NoDisplay final : public SearchDisplay {
 public:
  void ShowThink(int16_t, int16_t) override {}
  void UnShowThink(int16_t, int16_t) override {}
  void ShowBest(int16_t, int16_t) override {}
  void UnShowBest(int16_t, int16_t) override {}
};

class NoYield final : public Yielder {
 public:
  void Yield() override {}
};

// Repeats the same numbers from run to run.
class FixedSeedRandom final : public RandomSource {
 public:
  double Next() override { return FromBits(engine_()); }

 private:
  std::mt19937_64 engine_{20240501u};
};

// These live as long as the program, so the pointers below stay valid.
NoDisplay noDisplay;
NoYield noYield;
FixedSeedRandom fixedRandom;

}  // namespace

SearchDisplay* gDisplay = &noDisplay;
Yielder* gYielder = &noYield;
RandomSource* gRandom = &fixedRandom;

// Only the pointer is kept: the caller owns the object and must install another, or null, before
// destroying it.
void SetSearchDisplay(SearchDisplay* d) { gDisplay = d ? d : &noDisplay; }
void SetYielder(Yielder* y) { gYielder = y ? y : &noYield; }
void SetRandomSource(RandomSource* s) {
  if (s) {
    gRandom = s;
  } else {
    // A new generator starts again from the seed, so passing null also restarts the sequence.
    fixedRandom = FixedSeedRandom{};
    gRandom = &fixedRandom;
  }
}

}  // namespace modAI
