// The window's hooks into the engine, with do-nothing defaults.
#include <random>

#include "Internal.h"

namespace modAI {

namespace {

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
  double Next() override {
    // 53 random bits scaled into [0, 1): never reaches 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
  }

 private:
  std::mt19937_64 engine_{20240501u};
};

NoDisplay noDisplay;
NoYield noYield;
FixedSeedRandom fixedRandom;

SearchDisplay* display = &noDisplay;
Yielder* yielder = &noYield;
RandomSource* randomSource = &fixedRandom;

}  // namespace

SearchDisplay& Display() { return *display; }
Yielder& YieldTarget() { return *yielder; }
RandomSource& Random() { return *randomSource; }

void SetSearchDisplay(SearchDisplay* d) { display = d ? d : &noDisplay; }
void SetYielder(Yielder* y) { yielder = y ? y : &noYield; }
void SetRandomSource(RandomSource* s) {
  if (s) {
    randomSource = s;
  } else {
    fixedRandom = FixedSeedRandom{};
    randomSource = &fixedRandom;
  }
}

}  // namespace modAI
