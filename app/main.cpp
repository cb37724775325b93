#include <QApplication>
#include <memory>

#include "Platform.h"
#include "frmMain.h"

int main(int argc, char** argv) {
  // From here on a termination signal waits for the message loop, which
  // ends the program as a close does.
  platform::CatchTerminationSignals();
  platform::IgnoreWriteSignals();
  const std::unique_ptr<QApplication> app = platform::OpenApplication(argc, argv);
  frmMain window;
  window.WatchSessionEnd();
  window.show();
  return app->exec();
}
