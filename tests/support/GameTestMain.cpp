// The tests of the windows and the game start each test from the program's
// start state.
#include "ProgramState.h"
#include "QtTestRun.h"

int main(int argc, char** argv) {
  return test_support::RunQtTests(argc, argv, test_support::ResetProgramState);
}
