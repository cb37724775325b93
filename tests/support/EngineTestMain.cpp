// The engine tests start each test from the engine's start state.
#include "EngineState.h"
#include "TestRun.h"

int main(int argc, char** argv) {
  return test_support::RunTests(argc, argv, test_support::ResetEngine);
}
