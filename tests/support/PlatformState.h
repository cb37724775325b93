#pragma once
// The platform layer as a test starts from: no hook and an empty settings
// store.

#include <QFile>
#include <QString>

#include "HookGuards.h"
#include "Platform.h"

namespace test_support {

inline const QString kAppName = QStringLiteral("Vornelle Reversi");

// The store's file, in the test run's own configuration folder.
inline QString SettingsFile() { return platform::SettingsFilePath(kAppName); }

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
