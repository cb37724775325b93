#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "Platform.h"
#include "frmMain.h"

int main(int argc, char** argv) {
  // From here on a termination signal waits for the message loop, which
  // ends the program as a close does.
  platform::CatchTerminationSignals();
  const char* platformName = std::getenv("QT_QPA_PLATFORM");
  const bool headless = platformName && (std::string_view(platformName) == "offscreen" ||
                                         std::string_view(platformName) == "minimal");
  if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr,
                 "%s needs a graphical desktop: neither DISPLAY nor "
                 "WAYLAND_DISPLAY is set.\n", platform::kAppName);
    return 1;
  }
  QApplication app(argc, argv);
  frmMain window;
  window.WatchSessionEnd();
  window.show();
  return app.exec();
}
