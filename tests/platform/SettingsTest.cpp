/*
 * Checks the settings store by saving values through SaveSetting, flushing, and comparing both
 * GetSetting and the bytes of the INI file with what is expected. The tests on kApp share one
 * store and stay apart by drawing fresh keys, while the StoreFile tests get an application name
 * and a file of their own. FlushSettings is the hinge: saved values must be in the file after it,
 * and the tests also call it after changing the file themselves, so that the store reads it
 * afresh. The last two tests compare a path alone, in child processes with a changed environment.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QUuid>

#include "FileTraps.h"
#include "Platform.h"
#include "StoreFile.h"

namespace {

const QString kApp = QStringLiteral("Vornelle Reversi");

}  // namespace

TEST(SettingsTest, ValuesComeBackAsWrittenAndMissingKeysAreEmpty) {
  // Each value holds something an INI file could lose or misread: outer spaces, separators,
  // quotes, a line break, a backslash, text that looks like a section or a number, or nothing at
  // all.
  const QString values[] = {
      "True", "99", "", "Computer", "/home/user/My Pictures/a,b;c=d#e.bmp",
      "  padded  ", QString::fromUtf8("Gr\u00fc\u00dfe \u6b22\u8fce"), "[Main]", "line\nbreak",
      "0x10", "\"quoted\"", "back\\slash"};
  QStringList keys;
  for (const QString& v : values) {
    keys << UniqueKey();
    platform::SaveSetting(kApp, "Main", keys.back(), v);
  }
  // The QSettings reader below sees only the file, so the pending values have to be written before
  // it is opened.
  platform::FlushSettings(kApp);
  for (int i = 0; i < keys.size(); ++i)
    EXPECT_EQ(platform::GetSetting(kApp, "Main", keys[i]), values[i]) << values[i].toStdString();

  // A fresh reader of the file sees the same values.
  QSettings file(QSettings::IniFormat, QSettings::UserScope, kApp);
  for (int i = 0; i < keys.size(); ++i)
    EXPECT_EQ(file.value("Main/" + keys[i]).toString(), values[i]) << values[i].toStdString();

  const QString missing = platform::GetSetting(kApp, "Main", UniqueKey());
  EXPECT_TRUE(missing.isEmpty());
  // The key exists, but under "Main": a lookup must match the section as well as the key.
  EXPECT_TRUE(platform::GetSetting(kApp, "Other", keys.front()).isEmpty());
}

TEST(SettingsTest, StoreIsTheApplicationsIniFileInTheConfigFolder) {
  const QString key = UniqueKey();
  platform::SaveSetting(kApp, "Main", key, "1");
  platform::FlushSettings(kApp);
  // Relies on the test run setting XDG_CONFIG_HOME; with an empty value QDir would mean the
  // current directory.
  const QString path = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(kApp + ".ini");
  QFile ini(path);
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << path.toStdString();
  const QByteArray text = ini.readAll();
  EXPECT_TRUE(text.contains("[Main]"));
  // The key is 32 hexadecimal digits, so Latin-1 loses nothing and no character of it is
  // percent-escaped in the file.
  EXPECT_TRUE(text.contains(key.toLatin1() + "=1"));
}

TEST(SettingsTest, ApplicationsKeepSeparateStores) {
  const QString key = UniqueKey();
  // No flush follows, so this also requires a saved value to be readable at once.
  platform::SaveSetting(kApp, "Main", key, "mine");
  EXPECT_TRUE(platform::GetSetting("Another Game", "Main", key).isEmpty());
  EXPECT_EQ(platform::GetSetting(kApp, "Main", key), "mine");
}

namespace {

using test_support::ReadAll;
using test_support::WriteAll;

// Values that QSettings escapes or quotes, each with the text it writes.
const std::pair<QString, const char*> kTrickyValues[] = {
    {"plain", "plain"},
    {"a,b", "\"a,b\""},
    {"a;b", "\"a;b\""},
    {"a=b", "\"a=b\""},
    {" lead", "\" lead\""},
    {"trail ", "\"trail \""},
    {"\"q\"", "\\\"q\\\""},
    {"back\\slash", "back\\\\slash"},
    {"@at", "@@at"},
    {"@@x", "@@@x"},
    {"@Variant(x)", "@@Variant(x)"},
    {QString::fromUtf8("caf\u00e9 \u6b22 \U0001F600"), "caf\xc3\xa9 \xe6\xac\xa2 \xf0\x9f\x98\x80"},
    {"tab\there", "tab\\there"},
    {"nl\nx\rcr", "nl\\nx\\rcr"},
    {QString(QChar(1)) + "1f;", "\"\\x1\\x31\\x66;\""},
    {QString("\x1b") + "abcg", "\\x1b\\x61\\x62\\x63g"},
    {QString(QChar(0x7f)), "\x7f"},
    {QString::fromUtf16(u"a\0" "1b", 4), "@String(a\\0\\x31\\x62)"},
    {"\\x41", "\\\\x41"},
    {"#hash [Main]", "#hash [Main]"},
    {"", ""},
    {"\a\b\f\v", "\\a\\b\\f\\v"},
    {"/home/user/My Pictures/a, b.bmp", "\"/home/user/My Pictures/a, b.bmp\""},
};

}  // namespace

TEST_F(StoreFile, ValuesAreWrittenAsQSettingsWritesThemAndReadBack) {
  // The name begins with the app's, so Folder() would list this file too, and TearDown does not
  // delete it; the test removes it itself.
  const QString reference = QFileInfo(path).dir().filePath(app + " reference.ini");
  {
    // The inner scope matters: QSettings writes its pending values when it is destroyed, which has
    // to happen before the reference is read.
    QSettings qt(reference, QSettings::IniFormat);
    int n = 0;
    for (const auto& [value, written] : kTrickyValues) {
      // Numbers are padded to two digits, giving k00 to k22 for the 23 values. The checking loop
      // below counts from 0 again to arrive at the same keys.
      const QString key = QStringLiteral("k%1").arg(n++, 2, 10, QLatin1Char('0'));
      platform::SaveSetting(app, "Main", key, value);
      qt.setValue("Main/" + key, value);
    }
    for (const QString& key : {QString("key with space"), QString::fromUtf8("k\u00e9y%\u6b22")}) {
      platform::SaveSetting(app, "Other", key, "1");
      qt.setValue("Other/" + key, "1");
    }
  }
  platform::FlushSettings(app);
  const QByteArray text = ReadAll(path);
  // Equality of the whole files also covers the order of sections and keys, blank lines and line
  // ends, which the checks per value do not.
  EXPECT_EQ(text, ReadAll(reference));
  QFile::remove(reference);

  int n = 0;
  for (const auto& [value, written] : kTrickyValues) {
    const QString key = QStringLiteral("k%1").arg(n++, 2, 10, QLatin1Char('0'));
    // The line breaks on both sides make this match a whole line, so a value with extra text
    // before or after it does not pass.
    EXPECT_TRUE(text.contains("\n" + key.toLatin1() + "=" + written + "\n")) << written;
    EXPECT_EQ(platform::GetSetting(app, "Main", key), value) << written;
  }
  EXPECT_TRUE(text.contains("\nkey%20with%20space=1\n"));
  // In keys, a character up to U+00FF becomes % and two hex digits, and a higher one %U and four:
  // U+00E9 gives %E9, the percent sign itself %25, and U+6B22 %U6B22.
  EXPECT_TRUE(text.contains("\nk%E9y%25%U6B22=1\n"));
  EXPECT_EQ(platform::GetSetting(app, "Other", QString::fromUtf8("k\u00e9y%\u6b22")), "1");
}

TEST_F(StoreFile, HandEditedValuesReadAsTheirText) {
  // What QSettings reads (asked in the test where it reads a string),
  // except that commas do not make a list and no "@" form other than a
  // plain string is decoded.
  struct Case {
    // Placed under [Main] as it stands; it may hold several physical lines.
    const char* line;
    QString value;
    bool asQSettings;
  };
  // Escapes are decoded as in C: \x41 is hexadecimal and \101 octal for 65, both "A", and the
  // unknown \q yields nothing, hence "AA". The @Variant text is built with an explicit length of
  // 18 because it contains NUL characters.
  const Case cases[] = {
      {"a = x , y ", "x , y", false},
      {"a=\"q\" z ;comment", "qz ", true},
      {"a=  spaced  \t", "spaced", true},
      {"a=one\\\n two", "one two", true},
      {"a=\"multi\nline\"", "multi\nline", true},
      {"a=\"x, y\"", "x, y", true},
      {"a=\\x41\\101\\q", "AA", true},
      {"a=x;y", "x", true},
      {"  a  =  1", "1", true},
      {"a=@String(s)", "s", true},
      {"a=@ByteArray(b)", "b", true},
      {"a=@@x", "@x", true},
      {"a=@Invalid()", "", true},
      {"a=@Rect(1 2 3 4)", "@Rect(1 2 3 4)", false},
      {"a=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)",
       QString::fromUtf16(u"@Variant(\0\0\0\x2\0\0\0\x5)", 18), false},
      {"a=1\r\nb=2", "1", true},
      {"a=first\na=second", "second", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The same key follows in another section, so a quote or continuation that swallows too much,
    // or a lookup that ignores sections, shows up in the check of "Next".
    Put(QByteArray("; comment\n[Main]\n") + c.line + "\n[Next]\na=other\n");
    EXPECT_EQ(platform::GetSetting(app, "Main", "a"), c.value);
    EXPECT_EQ(platform::GetSetting(app, "Next", "a"), "other");
    if (c.asQSettings) {
      EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("Main/a").toString(), c.value);
    }
  }
}

TEST_F(StoreFile, ARewriteChangesOnlyTheLinesOfTheKeysWritten) {
  // Mixes what a rewrite could disturb: a byte order mark, both kinds of line end, a repeated key,
  // comments, a value over two lines, and no line break at the end.
  const QByteArray before =
      "\xEF\xBB\xBF; made by hand\r\n"
      "[Other]\r\n"
      "list=a, b , c\r\n"
      "deep=@Variant(\\0\\0\\0\\x7f)\r\n"
      "\r\n"
      "[Main]\n"
      "Sound = False ; off\n"
      "Unknown=kept\n"
      "Skin=2\n"
      "Skin=3\n"
      "# not a key\n"
      "\n"
      "[Last]\n"
      "x=\"spans\n"
      "two lines\"";
  Put(before);
  platform::SaveSetting(app, "Main", "Sound", "True");
  platform::SaveSetting(app, "Main", "Skin", "99");
  platform::SaveSetting(app, "Main", "FileName", "/p/a,b.bmp");
  platform::SaveSetting(app, "Last", "y", " y ");
  platform::SaveSetting(app, "New", "k", "v");
  platform::FlushSettings(app);
  // A changed line is replaced whole, so "; off" goes with it. Of the two Skin lines the last is
  // changed, as that is the one that counts when reading. A new key goes after the last key of its
  // section, ahead of the comment, and a new section goes to the end after a blank line.
  EXPECT_EQ(ReadAll(path),
            "\xEF\xBB\xBF; made by hand\r\n"
            "[Other]\r\n"
            "list=a, b , c\r\n"
            "deep=@Variant(\\0\\0\\0\\x7f)\r\n"
            "\r\n"
            "[Main]\n"
            "Sound=True\n"
            "Unknown=kept\n"
            "Skin=2\n"
            "Skin=99\n"
            "FileName=\"/p/a,b.bmp\"\n"
            "# not a key\n"
            "\n"
            "[Last]\n"
            "x=\"spans\n"
            "two lines\"\n"
            "y=\" y \"\n"
            "\n"
            "[New]\n"
            "k=v\n");
  EXPECT_EQ(platform::GetSetting(app, "Main", "Skin"), "99");
  EXPECT_EQ(platform::GetSetting(app, "Other", "list"), "a, b , c");

  // Writing the value a key holds leaves the file as it is.
  Put(before);
  platform::SaveSetting(app, "Main", "Unknown", "kept");
  platform::FlushSettings(app);
  EXPECT_EQ(ReadAll(path), before);
}

TEST_F(StoreFile, NestedVariantsAreTextAndTheFileIsRewrittenCleanly) {
  const QByteArray nested = test_support::NestedVariants();
  // In the program's own section, then in another one.
  Put("[Main]\nSound=" + nested + "\nSkin=3\n");
  EXPECT_TRUE(platform::GetSetting(app, "Main", "Sound").startsWith("@Variant("));
  EXPECT_EQ(platform::GetSetting(app, "Main", "Skin"), "3");
  platform::SaveSetting(app, "Main", "Sound", "True");
  platform::FlushSettings(app);
  // The long value is gone without a trace, while the Skin line after it is untouched.
  EXPECT_EQ(ReadAll(path), "[Main]\nSound=True\nSkin=3\n");

  const QByteArray other = "[Other]\nx=" + nested + "\n\n";
  Put(other + "[Main]\nSkin=3\n");
  EXPECT_EQ(platform::GetSetting(app, "Main", "Skin"), "3");
  platform::SaveSetting(app, "Main", "Sound", "True");
  platform::FlushSettings(app);
  EXPECT_EQ(ReadAll(path), other + "[Main]\nSkin=3\nSound=True\n");
  // Only the store and its lock file may be left, so no temporary file stays behind after a
  // rewrite.
  EXPECT_EQ(Folder(), QStringList({app + ".ini", app + ".ini.lock"}));
}

TEST_F(StoreFile, AFileThatCannotBeReadIsNeitherReadNorReplaced) {
  // Over the size bound, a FIFO and a folder in the file's place.
  const QByteArray huge = "[Main]\nSound=False\nx=" + QByteArray(1 << 20, 'x') + "\n";
  Put(huge);
  // Sound stands at the very start of the file, so an empty answer shows that the file is refused
  // whole rather than read up to the bound.
  EXPECT_TRUE(platform::GetSetting(app, "Main", "Sound").isEmpty());
  platform::SaveSetting(app, "Main", "Sound", "True");
  platform::FlushSettings(app);
  EXPECT_EQ(ReadAll(path), huge);

  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo);
    // Clears the oversized file on the first pass and the FIFO on the second.
    QFile::remove(path);
    if (fifo)
      ASSERT_EQ(mkfifo(QFile::encodeName(path), 0600), 0);
    else
      ASSERT_TRUE(QDir().mkdir(path));
    platform::FlushSettings(app);
    alarm(10);  // a read that blocks ends the test instead of hanging it
    EXPECT_TRUE(platform::GetSetting(app, "Main", "Sound").isEmpty());
    platform::SaveSetting(app, "Main", "Sound", "True");
    platform::FlushSettings(app);
    alarm(0);
    const QFileInfo info(path);
    // A FIFO is neither folder nor regular file, so these two checks together show that the flush
    // put no ordinary file in its place.
    EXPECT_EQ(info.isDir(), !fifo);
    EXPECT_EQ(info.isFile(), false);
    // Removes the folder, which the QFile::remove in TearDown cannot do; on the FIFO it has no
    // effect.
    QDir().rmdir(path);
  }
}

TEST_F(StoreFile, AWriteThatFailsLeavesTheEarlierFileAsItWas) {
  const QByteArray earlier = "[Main]\nSound=False\nSkin=4\nBlack=Human\nWhite=Computer\n";
  // No room for a new file at all (a nearly full disk), and room for part of it.
  for (const rlim_t room : {rlim_t(0), rlim_t(20)}) {
    SCOPED_TRACE(room);
    Put(earlier);
    platform::SaveSetting(app, "Main", "Sound", "True");
    platform::SaveSetting(app, "Main", "Skin", "1");
    {
      // The limit covers the flush alone, since Put must be able to write the full file on the
      // next pass. Twenty bytes would hold "[Main]", "Sound=True" and the first two letters of the
      // next line, so a file overwritten in place would be seen cut short.
      const test_support::FileSizeLimit limit(room);
      platform::FlushSettings(app);
    }
    EXPECT_EQ(ReadAll(path), earlier);
    EXPECT_EQ(Folder(), QStringList({app + ".ini", app + ".ini.lock"}));
    // The changes of the run are lost; the stored values stay.
    EXPECT_EQ(platform::GetSetting(app, "Main", "Sound"), "False");
  }
}

TEST(SettingsFolderTest, WithoutHomeTheStoreGoesToTheHomeOfThePasswordDatabase) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  // Copied at once, because getpwuid returns static storage that a later call may overwrite.
  const QString home = QFile::decodeName(entry->pw_dir);
  const QString app = QStringLiteral("Store ") + UniqueKey();
  // The child's exit code tells which step failed: 1 with both variables unset, 2 with a relative
  // XDG_CONFIG_HOME, which must be ignored.
  const QString expected = QDir(home).filePath(".config/" + app + ".ini");
  // In a child, so that the test's own environment stays as it is. Only the
  // path is compared: nothing is written into the real home.
  EXPECT_EXIT(
      {
        unsetenv("HOME");
        unsetenv("XDG_CONFIG_HOME");
        if (platform::SettingsFilePath(app) != expected) std::_Exit(1);
        setenv("XDG_CONFIG_HOME", "relative/folder", 1);
        if (platform::SettingsFilePath(app) != expected) std::_Exit(2);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// A home that is empty or relative is no home: the password database's entry
// stands in for it, as for a home not set. Only the path is asked for, so
// nothing is written into the real home.
TEST(SettingsFolderTest, AnEmptyOrRelativeHomeGivesWayToThePasswordDatabase) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  const QString expected = QDir(QFile::decodeName(entry->pw_dir)).filePath(".config/App.ini");
  // In a child, so that the test's own environment stays as it is.
  EXPECT_EXIT(
      {
        unsetenv("XDG_CONFIG_HOME");
        int failed = 0;
        for (const char* home : {"", "relative/home", "."}) {
          setenv("HOME", home, 1);
          // Collects one bit per home, the first being the highest: an exit code of 5 (binary 101)
          // means that the empty home and "." failed and "relative/home" passed.
          failed = failed * 2 + (platform::SettingsFilePath("App") != expected);
        }
        std::_Exit(failed);
      },
      testing::ExitedWithCode(0), "");
}
