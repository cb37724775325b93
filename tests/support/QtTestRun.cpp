// The run of a test binary that needs Qt: a QApplication on the offscreen
// platform, SDL's dummy audio driver and a temporary configuration folder.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>

#include "QtTestRun.h"
#include "TestRun.h"

namespace test_support {

int RunQtTests(int argc, char** argv, void (*reset)()) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // A death test's child runs this again and ends without cleaning up, so it
  // keeps the folder of its parent, which removes it.
  std::optional<QTemporaryDir> config;
  if (getenv("VR_TEST_CONFIG_HOME") == nullptr) {
    config.emplace();
    setenv("VR_TEST_CONFIG_HOME", config->path().toLocal8Bit().constData(), 1);
  }
  setenv("XDG_CONFIG_HOME", getenv("VR_TEST_CONFIG_HOME"), 1);
  QApplication app(argc, argv);
  return RunTests(argc, argv, reset);
}

}  // namespace test_support
