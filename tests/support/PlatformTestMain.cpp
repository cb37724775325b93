// The platform tests start each test with no hook and an empty settings store.
#include "PlatformState.h"
#include "QtTestRun.h"

int main(int argc, char** argv) {
  return test_support::RunQtTests(argc, argv, test_support::ResetPlatform);
}
