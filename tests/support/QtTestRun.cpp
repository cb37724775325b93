// The run of a test binary that needs Qt: a QApplication on the offscreen
// platform, SDL's dummy audio driver and a temporary configuration folder.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "QtTestRun.h"
#include "TestRun.h"

namespace test_support {

int RunQtTests(int argc, char** argv, void (*reset)()) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  QTemporaryDir config;
  setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  return RunTests(argc, argv, reset);
}

}  // namespace test_support
