// Whole-file writing and reading: a write that fails leaves the earlier file
// and nothing else, a name that is no regular file is refused unread.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "FileTraps.h"
#include "Files.h"

namespace {

using test_support::ReadAll;
using test_support::WriteAll;

class FilesTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QStringList Listing() const {
    return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
  }
  QTemporaryDir dir;
};

TEST_F(FilesTest, AWriteReplacesTheFileKeepingItsPermissionsAndLinks) {
  WriteAll(Path("real.ini"), QByteArray(5000, 'o'));
  ASSERT_EQ(chmod(QFile::encodeName(Path("real.ini")), 0640), 0);
  ASSERT_TRUE(QFile::link(Path("real.ini"), Path("link.ini")));

  EXPECT_EQ(platform::WriteFileAtomically(Path("link.ini"), "new"), 0);
  EXPECT_EQ(ReadAll(Path("real.ini")), "new");
  EXPECT_EQ(QFileInfo(Path("link.ini")).symLinkTarget(), Path("real.ini"));
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(Path("real.ini")), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  EXPECT_EQ(platform::WriteFileAtomically(Path("fresh.sav"), QByteArray()), 0);
  EXPECT_TRUE(QFileInfo(Path("fresh.sav")).isFile());
  EXPECT_EQ(Listing(), QStringList({"fresh.sav", "link.ini", "real.ini"}));
}

TEST_F(FilesTest, AWriteThatFailsLeavesTheEarlierFileAndNothingElse) {
  const QByteArray earlier(12800, 'E');
  // No room at all (a nearly full disk) and room for part of the file.
  for (const rlim_t room : {rlim_t(0), rlim_t(1024)}) {
    SCOPED_TRACE(room);
    WriteAll(Path("old.sav"), earlier);
    int error = 0;
    {
      const test_support::FileSizeLimit limit(room);
      error = platform::WriteFileAtomically(Path("old.sav"), QByteArray(2688, 'N'));
    }
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(ReadAll(Path("old.sav")), earlier);
    EXPECT_EQ(Listing(), QStringList({"old.sav"}));
  }
  // A folder that cannot hold a new file.
  ASSERT_TRUE(QDir().mkdir(Path("locked")));
  ASSERT_EQ(chmod(QFile::encodeName(Path("locked")), 0500), 0);
  if (access(QFile::encodeName(Path("locked")), W_OK) != 0) {  // not so for root
    EXPECT_EQ(platform::WriteFileAtomically(Path("locked/g.sav"), "x"), EACCES);
  }
  chmod(QFile::encodeName(Path("locked")), 0700);
  EXPECT_EQ(platform::WriteFileAtomically(Path("missing/g.sav"), "x"), ENOENT);
}

// A link's target is taken against the link's own folder and need not exist:
// the file is made where the chain of links ends, and the links stay.
TEST_F(FilesTest, AWriteThroughLinksToAMissingFileMakesTheFileTheyName) {
  ASSERT_TRUE(QDir().mkdir(Path("sub")));
  ASSERT_EQ(symlink("sub/inner", QFile::encodeName(Path("outer"))), 0);
  ASSERT_EQ(symlink("deep.ini", QFile::encodeName(Path("sub/inner"))), 0);
  ASSERT_EQ(symlink(QFile::encodeName(Path("absent.sav")), QFile::encodeName(Path("abs"))), 0);
  ASSERT_EQ(symlink("round", QFile::encodeName(Path("about"))), 0);
  ASSERT_EQ(symlink("about", QFile::encodeName(Path("round"))), 0);

  EXPECT_EQ(platform::WriteFileAtomically(Path("outer"), "chained"), 0);
  EXPECT_EQ(ReadAll(Path("sub/deep.ini")), "chained");
  EXPECT_EQ(platform::WriteFileAtomically(Path("abs"), "absolute"), 0);
  EXPECT_EQ(ReadAll(Path("absent.sav")), "absolute");
  EXPECT_EQ(platform::WriteFileAtomically(Path("round"), "x"), ELOOP);

  for (const char* link : {"outer", "sub/inner", "abs", "about", "round"})
    EXPECT_TRUE(QFileInfo(Path(link)).isSymLink()) << link;
  EXPECT_EQ(Listing(), QStringList({"about", "abs", "absent.sav", "outer", "round", "sub"}));
  EXPECT_EQ(QDir(Path("sub")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
            QStringList({"deep.ini", "inner"}));
}

// A FIFO, a socket or a folder, named or linked to, is refused as it stands:
// nothing opens the FIFO, nothing is put beside it.
TEST_F(FilesTest, OnlyARegularFileIsReplaced) {
  ASSERT_TRUE(QDir().mkdir(Path("folder")));
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("fifo")), 0600), 0);
  ASSERT_EQ(symlink("fifo", QFile::encodeName(Path("to-fifo"))), 0);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray socketName = QFile::encodeName(Path("socket"));
  ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const QStringList listing = Listing();

  const std::pair<const char*, int> cases[] = {{"folder", EISDIR},
                                               {"fifo", platform::NotARegularFile},
                                               {"to-fifo", platform::NotARegularFile},
                                               {"socket", platform::NotARegularFile}};
  for (const auto& [name, error] : cases) {
    SCOPED_TRACE(name);
    alarm(10);  // a write that opens the FIFO ends the test instead of hanging it
    EXPECT_EQ(platform::WriteFileAtomically(Path(name), "x"), error);
    alarm(0);
  }
  close(listener);
  EXPECT_EQ(Listing(), listing);
  struct stat info {};
  ASSERT_EQ(lstat(QFile::encodeName(Path("fifo")), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(lstat(socketName.constData(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_TRUE(QFileInfo(Path("to-fifo")).isSymLink());
}

// Renaming over a file needs only a writable folder; a file the user may not
// write is refused all the same. Root may write anything, so the write runs
// in a child that gives up root for an ordinary user first.
TEST(FilesDeathTest, AFileWithoutWritePermissionIsNotReplaced) {
  QTemporaryDir dir;
  const QString readOnly = dir.filePath("read-only.sav");
  const QString fresh = dir.filePath("fresh.sav");
  WriteAll(readOnly, "earlier");
  ASSERT_EQ(chmod(QFile::encodeName(readOnly), 0444), 0);
  ASSERT_EQ(chmod(QFile::encodeName(dir.path()), 0777), 0);
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(100);
        // The folder takes a new file from this user: only the file's own
        // permission stands in the way.
        if (platform::WriteFileAtomically(fresh, "new") != 0) std::_Exit(101);
        std::_Exit(platform::WriteFileAtomically(readOnly, "replaced"));
      },
      testing::ExitedWithCode(EACCES), "");
  EXPECT_EQ(ReadAll(readOnly), "earlier");
  EXPECT_EQ(ReadAll(fresh), "new");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
            QStringList({"fresh.sav", "read-only.sav"}));
}

TEST(FilesDeathTest, AFileSizeLimitDoesNotEndTheProgram) {
  QTemporaryDir dir;
  const QString path = dir.filePath("g.sav");
  // The signal keeps its default action here: the write itself must ignore it.
  EXPECT_EXIT(
      {
        const test_support::FileSizeLimit limit(100, false);
        std::_Exit(platform::WriteFileAtomically(path, QByteArray(1000, 'x')) == EFBIG ? 7 : 1);
      },
      testing::ExitedWithCode(7), "");
}

TEST_F(FilesTest, OnlyARegularFileIsRead) {
  WriteAll(Path("g.sav"), "0123456789");
  ASSERT_TRUE(QDir().mkdir(Path("folder")));
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("fifo")), 0600), 0);
  struct Case {
    QString path;
    qint64 maxBytes;
    int error;
    QByteArray bytes;
    bool truncated;
  };
  const Case cases[] = {
      {Path("g.sav"), 100, 0, "0123456789", false},
      {Path("g.sav"), 10, 0, "0123456789", false},
      {Path("g.sav"), 4, 0, "0123", true},
      {Path("missing"), 100, ENOENT, "", false},
      {Path("folder"), 100, EISDIR, "", false},
      {Path("fifo"), 100, platform::NotARegularFile, "", false},
      {"/dev/zero", 100, platform::NotARegularFile, "", false},
      {"/dev/null", 100, platform::NotARegularFile, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    QByteArray bytes = "stale";
    bool truncated = !c.truncated;
    alarm(10);  // a read that blocks ends the test instead of hanging it
    EXPECT_EQ(platform::ReadRegularFile(c.path, c.maxBytes, bytes, &truncated), c.error);
    alarm(0);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(truncated, c.truncated);
  }
}

}  // namespace
