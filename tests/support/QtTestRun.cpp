// The run of a test binary that needs Qt: a QApplication on the offscreen
// platform, SDL's dummy audio driver and a temporary configuration folder.
#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>

#include "QtTestRun.h"
#include "TestRun.h"

namespace test_support {

int RunQtTests(int argc, char** argv, void (*reset)()) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // One temporary folder holds the run's configuration and Qt's runtime
  // folder. A death test's child runs this again and ends without cleaning
  // up, so it keeps the folder of its parent, which removes it.
  std::optional<QTemporaryDir> run;
  if (getenv("VR_TEST_FOLDER") == nullptr) {
    run.emplace();
    setenv("VR_TEST_FOLDER", run->path().toLocal8Bit().constData(), 1);
  }
  const QByteArray folder = getenv("VR_TEST_FOLDER");
  const QByteArray config = folder + "/config";
  const QByteArray runtime = folder + "/runtime";
  mkdir(config.constData(), 0700);
  mkdir(runtime.constData(), 0700);
  setenv("XDG_CONFIG_HOME", config.constData(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
  QApplication app(argc, argv);
  return RunTests(argc, argv, reset);
}

}  // namespace test_support
