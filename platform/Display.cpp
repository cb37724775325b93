// The display the program opens: Qt ends the process with an abort when its
// platform cannot start, so the messages it gives meanwhile are held, and a
// fatal one ends the process with one line of the program's own instead.
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstring>

#include "Platform.h"

namespace platform {

namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

QList<HeldMessage> heldMessages;
QByteArray failureLine;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs(failureLine.constData(), stderr);
    std::fflush(stderr);
    _exit(1);
  }
  heldMessages.append({type, context.category, text});
}

// The platform named on the command line, or null.
const char* PlatformArgument(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
      return argv[i + 1];
  return nullptr;
}

// The platforms to try for the displays the environment names, and trying
// them in words; empty when it names none.
QByteArray DisplayPlatforms(QByteArray& tried) {
  const QByteArray x = qgetenv("DISPLAY");
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  QByteArray platforms;
  if (!x.isEmpty()) {
    // The window and its dialogs are placed by position, which Wayland does
    // not let a client do.
    platforms = "xcb";
    tried = "open the X display " + x;
  }
  if (!wayland.isEmpty()) {
    platforms += platforms.isEmpty() ? "wayland" : ";wayland";
    tried += (tried.isEmpty() ? "open " : " or ") + ("the Wayland display " + wayland);
  }
  return platforms;
}

}  // namespace

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv) {
  const QByteArray prefix = QByteArray(kAppName) + ": ";
  QByteArray tried;
  QByteArray chosen;
  if (const char* named = PlatformArgument(argc, argv)) {
    tried = QByteArray("start the Qt platform \"") + named + "\" named with -platform";
  } else if (const QByteArray named = qgetenv("QT_QPA_PLATFORM"); !named.isEmpty()) {
    tried = "start the Qt platform \"" + named + "\" that QT_QPA_PLATFORM names";
  } else {
    chosen = DisplayPlatforms(tried);
    if (chosen.isEmpty()) {
      const QByteArray line =
          prefix + "needs a graphical desktop: neither DISPLAY nor WAYLAND_DISPLAY is set.\n";
      std::fputs(line.constData(), stderr);
      std::exit(1);
    }
  }
  failureLine = prefix + "cannot " + tried + ".\n";

  // Chosen for this process only: the programs it starts choose for themselves.
  if (!chosen.isEmpty()) qputenv("QT_QPA_PLATFORM", chosen);
  const QtMessageHandler earlier = qInstallMessageHandler(HoldMessage);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(earlier);
  if (!chosen.isEmpty()) qunsetenv("QT_QPA_PLATFORM");
  for (const HeldMessage& message : earlier ? heldMessages : QList<HeldMessage>()) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    earlier(message.type, context, message.text);
  }
  heldMessages.clear();
  return app;
}

}  // namespace platform
