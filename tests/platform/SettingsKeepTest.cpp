// The store keeps what it writes: after any last line of a file, near its
// size limit, beside another copy of the program; and where it cannot, it
// says why in one line on stderr.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "StoreFile.h"

using test_support::ReadAll;
using test_support::WriteAll;

namespace {

// A value as the next run reads it.
QString Stored(const QString& app, const QString& section, const QString& key) {
  platform::FlushSettings(app);  // read afresh
  return platform::GetSetting(app, section, key);
}

QByteArray SavedNote(const QString& app, const QString& path, int lines) {
  return app.toLocal8Bit() + " left " + QByteArray::number(lines) +
         (lines == 1 ? " line" : " lines") + " of other settings out of \"" +
         QFile::encodeName(path) + "\" to keep it within 1 MiB\n";
}

}  // namespace

// The reduced cases of a hostile-file audit: a last line that took in the
// lines put after it. What the close writes reads back, the line before it
// keeps its value, and the next close leaves the file as it is.
TEST_F(StoreFile, WhatIsWrittenAfterAnyLastLineReadsBackAndTheFileStopsGrowing) {
  struct Case {
    const char* before;
    const char* section;  // of the key written
    const char* earlierKey;
    QString earlierValue;
  };
  const Case cases[] = {
      // A "\" at the very end, no final line end.
      {"[Main]\nFileName=/home/u/Pictures\\", "Main", "FileName", "/home/u/Pictures"},
      {"[Main]\nFileName=/home/u/Pictures \\", "Main", "FileName", "/home/u/Pictures"},
      // An open quote takes in every line after it.
      {"[Main]\nFileName=\"/home/u/pics/a.jpg\n", "Main", "FileName", "/home/u/pics/a.jpg\n"},
      {"[Main]\nFileName=\"/home/u/pics/a.jpg\\", "Main", "FileName", "/home/u/pics/a.jpg"},
      // "\" and CR continue the line: an LF after them would too.
      {"[Main]\nFileName=/p\\\r", "New", "FileName", "/p"},
      {"[Main]\nFileName=/p\\\r", "Main", "FileName", "/p"},
      {"[Main]\nFileName=/p\\\r\\", "Main", "FileName", "/p"},
      {"[Main]\nFileName=\"/p\\\r", "Main", "FileName", "/p"},
      {"[Main]\nSound=False", "Main", "Sound", "False"},
      {"[Main]\nSound=False ;off", "New", "Sound", "False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    SCOPED_TRACE(c.section);
    Put(c.before);
    platform::SaveSetting(app, c.section, "Black", "Computer");
    EXPECT_EQ(FlushOutput(app), "");
    const QByteArray written = ReadAll(path);
    EXPECT_EQ(Stored(app, c.section, "Black"), "Computer");
    EXPECT_EQ(Stored(app, "Main", c.earlierKey), c.earlierValue);

    platform::SaveSetting(app, c.section, "Black", "Computer");
    platform::FlushSettings(app);
    EXPECT_EQ(ReadAll(path), written);
  }
}

// U+FEFF wherever it stands in a value (at its start, after a quote or an
// escape) reads back as written: from a file QSettings wrote, and from the
// store's own, which QSettings reads the same.
TEST_F(StoreFile, AByteOrderMarkInAValueReadsBack) {
  const QString mark(QChar(0xFEFF));
  const QString values[] = {mark, mark + "x", "a," + mark + "b", "\"" + mark, "\n" + mark,
                            " " + mark + " ", "x" + mark, mark + mark};
  const int count = int(std::size(values));
  {
    QSettings qt(path, QSettings::IniFormat);
    for (int i = 0; i < count; ++i) qt.setValue(QStringLiteral("Main/q%1").arg(i), values[i]);
  }
  platform::FlushSettings(app);
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(platform::GetSetting(app, "Main", QStringLiteral("q%1").arg(i)), values[i]) << i;

  for (int i = 0; i < count; ++i)
    platform::SaveSetting(app, "Main", QStringLiteral("s%1").arg(i), values[i]);
  platform::FlushSettings(app);
  const QSettings qt(path, QSettings::IniFormat);
  for (int i = 0; i < count; ++i) {
    const QString key = QStringLiteral("s%1").arg(i);
    EXPECT_EQ(platform::GetSetting(app, "Main", key), values[i]) << i;
    EXPECT_EQ(qt.value("Main/" + key).toString(), values[i]) << i;
  }
}

// A file of another program's long value just under the size limit: the
// close adds the program's keys, leaves the long value out to stay within
// the limit and says so, and the next run reads the file whole. The
// program's own keys that the close does not write stay.
TEST_F(StoreFile, AFileNearTheLimitKeepsTheProgramsKeysAndStaysReadable) {
  constexpr qsizetype limit = 1 << 20;
  const auto other = [](qsizetype bytes) {
    return "[Other]\nx=" + QByteArray(bytes - 11, 'x') + "\n";
  };
  const QByteArray ours = "[Main]\nSkin=99\nFileName=/home/u/a.jpg\n\n";
  // The file of the audit, and one that already holds some of the program's keys.
  for (const QByteArray& before : {other(1048536), ours + other(limit - 20 - ours.size())}) {
    SCOPED_TRACE(before.left(20).toStdString());
    Put(before);
    const std::pair<const char*, const char*> close[] = {
        {"Sound", "True"}, {"Black", "Computer"}, {"White", "Human"}, {"Skin", "1"}};
    for (const auto& [key, value] : close) platform::SaveSetting(app, "Main", key, value);
    EXPECT_EQ(FlushOutput(app), SavedNote(app, path, 1));
    const QByteArray written = ReadAll(path);
    EXPECT_LE(written.size(), limit);
    EXPECT_EQ(Stored(app, "Main", "Black"), "Computer");
    EXPECT_EQ(Stored(app, "Main", "Skin"), "1");
    EXPECT_EQ(Stored(app, "Main", "FileName"), before.startsWith(ours) ? "/home/u/a.jpg" : "");
    EXPECT_EQ(Stored(app, "Other", "x"), "");

    platform::SaveSetting(app, "Main", "White", "Human");
    EXPECT_EQ(FlushOutput(app), "");
    EXPECT_EQ(ReadAll(path), written);
  }
}

// Two copies at their close: A has read the file under the lock and not yet
// written it when B flushes. B waits for the lock, then reads what A wrote,
// so both changes are in the file.
TEST_F(StoreFile, ACopyWaitsForAnotherCopysLockAndBothChangesStay) {
  const QByteArray before = "[Main]\nFileName=/old.jpg\nBlack=Human\n";
  Put(before);
  QProcess a;
  a.start(VR_SETTINGS_PROBE, {"--hold", app, "Main", "Black", "Computer"});
  ASSERT_TRUE(a.waitForReadyRead(30000)) << a.readAllStandardError().toStdString();
  EXPECT_EQ(a.readLine(), "read\n");

  QProcess b;
  b.start(VR_SETTINGS_PROBE, {app, "Main", "FileName", "/new.jpg"});
  ASSERT_TRUE(b.waitForStarted(30000));
  // The kernel lists a process waiting for an flock as "-> FLOCK ... pid".
  const auto waiting = [&] {
    const QByteArray pid = " " + QByteArray::number(b.processId()) + " ";
    for (const QByteArray& line : ReadAll("/proc/locks").split('\n'))
      if (line.contains("-> FLOCK") && line.contains(pid)) return true;
    return false;
  };
  // Polled only until either happens; the bound is for a hang.
  for (int polls = 0; !waiting(); ++polls) {
    ASSERT_FALSE(b.waitForFinished(10)) << "B did not wait for A's lock";
    ASSERT_LT(polls, 6000) << "B neither waited nor ended";
  }
  EXPECT_EQ(ReadAll(path), before);

  a.write("\n");
  ASSERT_TRUE(a.waitForFinished(30000));
  ASSERT_TRUE(b.waitForFinished(30000));
  EXPECT_EQ(a.exitCode(), 0);
  EXPECT_EQ(b.exitCode(), 0);
  EXPECT_EQ(Stored(app, "Main", "Black"), "Computer");
  EXPECT_EQ(Stored(app, "Main", "FileName"), "/new.jpg");
}

// A folder or a FIFO where the lock file should be neither blocks the close
// nor keeps it from saving.
TEST_F(StoreFile, AnythingInTheLockFilesPlaceLeavesTheCloseToSave) {
  const QString lock = path + ".lock";
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo);
    Put("[Main]\nSound=False\n");
    if (fifo)
      ASSERT_EQ(mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    else
      ASSERT_TRUE(QDir().mkdir(lock));
    platform::SaveSetting(app, "Main", "Sound", "True");
    alarm(10);  // a lock that opens the FIFO and waits ends the test instead of hanging it
    EXPECT_EQ(FlushOutput(app), "");
    alarm(0);
    EXPECT_EQ(Stored(app, "Main", "Sound"), "True");
    QFile::remove(lock);
    QDir().rmdir(lock);
  }
}

namespace {

// A file system of 16 KiB over the folder, in a mount namespace of the
// process's own, which goes with it. False where the machine allows none.
bool MountTinyFileSystem(const QString& folder) {
  if (unshare(CLONE_NEWNS) != 0) return false;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=16k") == 0;
}

// Fills the file system the folder is on.
void Fill(const QString& folder) {
  QFile filler(folder + "/filler");
  if (!filler.open(QIODevice::WriteOnly)) return;
  const QByteArray block(1024, 'f');
  while (filler.write(block) == block.size() && filler.flush()) {
  }
}

// What stands at a path: the bytes of a file, or its kind.
QByteArray Snapshot(const QString& path) {
  struct stat info {};
  if (lstat(QFile::encodeName(path).constData(), &info) != 0) return "nothing";
  if (S_ISREG(info.st_mode)) return "file " + ReadAll(path);
  return S_ISDIR(info.st_mode) ? "folder" : "something else";
}

// Runs body in a child process; its exit status, or 128 and the signal.
int InChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) std::_Exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

constexpr int NotArranged = 77;

}  // namespace

// Every way the file or its folder can keep the close from saving, each in a
// child of its own (some change the user, the mounts, a limit or the
// environment): the flush prints exactly one line naming the file and the
// reason, and whatever stood in the file's place stays as it was.
TEST(SettingsFailureTest, EveryFailureToSaveSaysWhyInOneLine) {
  const QByteArray earlier = "[Main]\nSound=False\n";
  struct Case {
    const char* name;
    // Puts the failure in place, the configuration folder being
    // scratch/config; false where the machine cannot.
    std::function<bool(const QString& scratch, const QString& file)> arrange;
    QString reason;  // %1: the scratch folder
    QString value = QStringLiteral("True");
  };
  const auto withFile = [earlier](const QString& scratch, const QString& file) {
    if (!QDir().mkpath(scratch + "/config")) return false;
    WriteAll(file, earlier);
    return QFileInfo(file).isFile();
  };
  const Case cases[] = {
      {"a file-size limit",
       [&](const QString& scratch, const QString& file) {
         const rlimit none{0, RLIM_INFINITY};
         return withFile(scratch, file) && setrlimit(RLIMIT_FSIZE, &none) == 0;
       },
       "File too large"},
      {"a full disk",
       [&](const QString& scratch, const QString& file) {
         if (!QDir().mkpath(scratch + "/config") || !MountTinyFileSystem(scratch + "/config"))
           return false;
         WriteAll(file, earlier);
         Fill(scratch + "/config");
         return true;
       },
       "No space left on device"},
      {"a folder that takes no new file",
       [&](const QString& scratch, const QString& file) {
         if (!withFile(scratch, file) || chmod(QFile::encodeName(file).constData(), 0666) != 0 ||
             chmod(QFile::encodeName(scratch + "/config").constData(), 0555) != 0)
           return false;
         // Root may write anywhere: an ordinary user it becomes.
         return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
       },
       "Permission denied"},
      {"a file where the folder should be",
       [&](const QString& scratch, const QString&) {
         WriteAll(scratch + "/config", "not a folder");
         return true;
       },
       "Not a directory"},
      {"a folder where the file should be",
       [&](const QString&, const QString& file) { return QDir().mkpath(file); },
       "Is a directory"},
      {"a FIFO where the file should be",
       [&](const QString& scratch, const QString& file) {
         return QDir().mkpath(scratch + "/config") &&
                mkfifo(QFile::encodeName(file).constData(), 0600) == 0;
       },
       "it is not a regular file"},
      {"a file over the size limit",
       [&](const QString& scratch, const QString& file) {
         return QDir().mkpath(scratch + "/config") &&
                (WriteAll(file, earlier + "x=" + QByteArray(1 << 20, 'x') + "\n"), true);
       },
       "it is larger than the 1 MiB the program reads"},
      {"values larger than the file may hold", withFile,
       "the values are larger than the 1 MiB it may hold", QString(1 << 20, QLatin1Char('v'))},
  };

  // Each case's file, in a scratch folder any user may enter.
  const auto run = [](const Case& c, const std::function<QString(const QString&)>& fileOf,
                      const QString& scratch) {
    const QString app = QStringLiteral("Store ") + UniqueKey();
    const QString file = fileOf(app);
    if (!c.arrange(scratch, file)) return NotArranged;
    if (platform::SettingsFilePath(app) != file) return 3;
    const QByteArray before = Snapshot(file);
    platform::SaveSetting(app, "Main", "Sound", c.value);
    const QByteArray printed = FlushOutput(app);
    const QByteArray expected = app.toLocal8Bit() + " could not save its settings in \"" +
                                QFile::encodeName(file) +
                                "\": " + QString(c.reason).replace("%1", scratch).toLocal8Bit() +
                                "\n";
    if (printed != expected) {
      std::fprintf(stderr, "%s: printed \"%s\"\n", c.name, printed.left(300).constData());
      return 1;
    }
    return Snapshot(file) == before ? 0 : 2;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir scratch;
    ASSERT_EQ(chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
    const int status = InChild([&] {
      setenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.path() + "/config").constData(), 1);
      return run(c, [&](const QString& app) { return scratch.path() + "/config/" + app + ".ini"; },
                 scratch.path());
    });
    if (status == NotArranged) {
      std::printf("[   NOTE   ] %s: this machine cannot arrange it\n", c.name);
      continue;
    }
    EXPECT_EQ(status, 0);
  }

  // A HOME that names no folder is not made: the store says so instead.
  QTemporaryDir scratch;
  const Case home{"a HOME that names nothing",
                  [](const QString&, const QString&) { return true; },
                  "the home folder %1/gone does not exist"};
  EXPECT_EQ(InChild([&] {
              unsetenv("XDG_CONFIG_HOME");
              setenv("HOME", QFile::encodeName(scratch.path() + "/gone").constData(), 1);
              return run(home,
                         [&](const QString& app) {
                           return scratch.path() + "/gone/.config/" + app + ".ini";
                         },
                         scratch.path());
            }),
            0);
  EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/gone"));
}
