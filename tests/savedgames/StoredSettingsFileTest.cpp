// The settings file the program starts from and writes at close, when it
// holds what once made QSettings overflow its stack.
#include <gtest/gtest.h>

#include <memory>

#include "FileTraps.h"
#include "frmMain.h"
#include "modEffects.h"

namespace {

const QString kApp = QStringLiteral("Vornelle Reversi");

TEST(StoredSettingsFile, NestedVariantsStartWithTheDefaultsAndAreWrittenOverAtClose) {
  const QString path = platform::SettingsFilePath(kApp);
  const QByteArray nested = test_support::NestedVariants();
  // In the program's own section, where start-up reads it, and in another
  // section, which the close writes back.
  const std::pair<QByteArray, QByteArray> files[] = {
      {"[Main]\nSound=" + nested + "\nSkin=3\n",
       "[Main]\nSound=True\nSkin=3\nBlack=Computer\nWhite=Human\n"},
      {"[Other]\nx=" + nested + "\n\n[Main]\nSkin=3\n",
       "[Other]\nx=" + nested + "\n\n[Main]\nSkin=3\nBlack=Computer\nSound=True\nWhite=Human\n"},
  };
  for (const auto& [before, after] : files) {
    SCOPED_TRACE(before.left(20).toStdString());
    ASSERT_NO_FATAL_FAILURE(test_support::WriteAll(path, before));
    platform::FlushSettings(kApp);  // read afresh

    auto window = std::make_unique<frmMain>();
    EXPECT_TRUE(modEffects::SoundOn);
    EXPECT_EQ(modEffects::CurrentSkin, modEffects::SkinMarble);
    window->SaveSettings();  // as the close does
    EXPECT_EQ(test_support::ReadAll(path), after);
  }
}

}  // namespace
