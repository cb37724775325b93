#include "WindowsTestSupport.h"

#include <memory>

namespace windowstest {

namespace {

std::unique_ptr<frmMain> theMainWindow;

// Creates the main window once QApplication runs and discards it before
// QApplication goes.
class MainWindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { MainWindow(); }
  void TearDown() override { theMainWindow.reset(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new MainWindowEnvironment);

}  // namespace

frmMain& MainWindow() {
  if (!theMainWindow) {
    theMainWindow = std::make_unique<frmMain>();
    theMainWindow->move(120, 90);
    theMainWindow->show();
  }
  return *theMainWindow;
}

}  // namespace windowstest
