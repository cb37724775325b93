#pragma once
// The platform layer as a test starts from: no hook and an empty settings
// store.

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "HookGuards.h"
#include "Platform.h"

namespace test_support {

inline const QString kAppName = QStringLiteral("Vornelle Reversi");

// The settings file of the store, in the test run's own configuration folder.
inline QString SettingsFile() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(kAppName + ".ini");
}

// Empties the store: the file goes and the store reads it afresh.
inline void ClearStore() {
  QFile::remove(SettingsFile());
  platform::FlushSettings(kAppName);
}

inline void ResetPlatform() {
  RemoveAllHooks();
  ClearStore();
}

}  // namespace test_support
