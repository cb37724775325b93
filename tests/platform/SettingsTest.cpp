#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QUuid>

#include "Platform.h"

namespace {

const QString kApp = QStringLiteral("Vornelle Reversi");

QString UniqueKey() { return QUuid::createUuid().toString(QUuid::Id128); }

}  // namespace

TEST(SettingsTest, ValuesComeBackAsWrittenAndMissingKeysAreEmpty) {
  const QString values[] = {
      "True", "99", "", "Computer", "/home/user/My Pictures/a,b;c=d#e.bmp",
      "  padded  ", QString::fromUtf8("Gr\u00fc\u00dfe \u6b22\u8fce"), "[Main]", "line\nbreak",
      "0x10", "\"quoted\"", "back\\slash"};
  QStringList keys;
  for (const QString& v : values) {
    keys << UniqueKey();
    platform::SaveSetting(kApp, "Main", keys.back(), v);
  }
  platform::FlushSettings(kApp);
  for (int i = 0; i < keys.size(); ++i)
    EXPECT_EQ(platform::GetSetting(kApp, "Main", keys[i]), values[i]) << values[i].toStdString();

  // A fresh reader of the file sees the same values.
  QSettings file(QSettings::IniFormat, QSettings::UserScope, kApp);
  for (int i = 0; i < keys.size(); ++i)
    EXPECT_EQ(file.value("Main/" + keys[i]).toString(), values[i]) << values[i].toStdString();

  const QString missing = platform::GetSetting(kApp, "Main", UniqueKey());
  EXPECT_TRUE(missing.isEmpty());
  EXPECT_TRUE(platform::GetSetting(kApp, "Other", keys.front()).isEmpty());
}

TEST(SettingsTest, StoreIsTheApplicationsIniFileInTheConfigFolder) {
  const QString key = UniqueKey();
  platform::SaveSetting(kApp, "Main", key, "1");
  platform::FlushSettings(kApp);
  const QString path = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(kApp + ".ini");
  QFile ini(path);
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << path.toStdString();
  const QByteArray text = ini.readAll();
  EXPECT_TRUE(text.contains("[Main]"));
  EXPECT_TRUE(text.contains(key.toLatin1() + "=1"));
}

TEST(SettingsTest, ApplicationsKeepSeparateStores) {
  const QString key = UniqueKey();
  platform::SaveSetting(kApp, "Main", key, "mine");
  EXPECT_TRUE(platform::GetSetting("Another Game", "Main", key).isEmpty());
  EXPECT_EQ(platform::GetSetting(kApp, "Main", key), "mine");
}
