// Saves one setting through the settings store, as another copy of the
// program does at its close, for tests of two copies at once:
//   settings_probe [--hold] APP SECTION KEY VALUE
// With --hold, the flush prints "read" on stdout once it has read the file
// under its lock, and waits for a line on stdin before it writes.
#include <cstdio>
#include <cstring>

#include <QString>

#include "Platform.h"

int main(int argc, char** argv) {
  const bool hold = argc > 1 && std::strcmp(argv[1], "--hold") == 0;
  char** args = argv + (hold ? 2 : 1);
  if (argc - (args - argv) != 4) return 2;
  if (hold) {
    platform::SetSettingsFlushHook([] {
      std::puts("read");
      std::fflush(stdout);
      char line[16];
      if (std::fgets(line, sizeof line, stdin) == nullptr) std::puts("no line");
    });
  }
  const QString app = QString::fromUtf8(args[0]);
  platform::SaveSetting(app, QString::fromUtf8(args[1]), QString::fromUtf8(args[2]),
                        QString::fromUtf8(args[3]));
  platform::FlushSettings(app);
  return 0;
}
