// Whole-file reading and writing on POSIX calls, each step checked: Qt's
// QSaveFile does not report a flush that fails in its commit.
#include "Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

namespace platform {

namespace {

// Ignores SIGXFSZ while it lives, so that a write past the file-size limit
// fails with EFBIG and is handled like a full disk.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &saved_);
  }
  ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &saved_, nullptr); }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction saved_ {};
};

QByteArray FolderOf(const QByteArray& target) {
  const qsizetype slash = target.lastIndexOf('/');
  if (slash < 0) return ".";
  if (slash == 0) return "/";
  return target.left(slash);
}

// The most links followed from one name, as the kernel does.
constexpr int MaxLinks = 40;

// The file a name stands for: a chain of symbolic links is followed, so that
// writing replaces the file it names and the links stay. A link's target is
// taken against the link's folder and need not exist yet. Returns 0, or
// ELOOP for a chain that does not end.
int ResolveTarget(QByteArray& name) {
  for (int links = 0; links <= MaxLinks; ++links) {
    struct stat info {};
    if (lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
    char target[PATH_MAX];
    const ssize_t length = readlink(name.constData(), target, sizeof target);
    if (length < 0) return errno;
    if (size_t(length) >= sizeof target) return ENAMETOOLONG;
    const QByteArray next(target, length);
    name = next.startsWith('/') ? next : FolderOf(name) + '/' + next;
  }
  return ELOOP;
}

// The name of the new file while a write is under way, for a signal handler
// that ends the process: memory set aside before, read without a lock. The
// name is armed just before the file is made, so that no moment leaves a
// file the handler does not know of; unlinking a name that is not there yet
// does no harm.
char unfinishedName[PATH_MAX + 8];
std::atomic<bool> unfinishedArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void ArmUnfinished(const QByteArray& name) {
  if (size_t(name.size()) >= sizeof unfinishedName) return;  // open refuses it anyway
  std::memcpy(unfinishedName, name.constData(), size_t(name.size()) + 1);
  unfinishedArmed = true;
}

void DisarmUnfinished() { unfinishedArmed = false; }

// Creates a new file beside target, named after it with a random ending, and
// arms its name. Returns its descriptor, or -1 with errno set.
int CreateBeside(const QByteArray& target, QByteArray& tempName) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName = target + '.';
    for (int i = 0; i < 6; ++i)
      tempName += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    ArmUnfinished(tempName);
    const int fd = open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    const int error = errno;
    DisarmUnfinished();
    errno = error;
    if (error != EEXIST) return -1;
  }
  return -1;
}

bool WriteAll(int fd, const char* data, qsizetype size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size_t(size));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

// Forces the folder's entry for a renamed file to the disk, as far as the
// file system allows: the file is in place already, so a failure here is no
// failure of the write.
void SyncFolder(const QByteArray& folder) {
  const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Refuses what is not a regular file: EISDIR for a folder, NotARegularFile
// for anything else.
int RegularFileCheck(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return 0;
  return S_ISDIR(info.st_mode) ? EISDIR : NotARegularFile;
}

}  // namespace

int WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  const FileSizeSignalIgnored signalIgnored;
  QByteArray target = QFile::encodeName(path);
  if (target.isEmpty()) return ENOENT;
  if (const int error = ResolveTarget(target); error != 0) return error;

  // Only a regular file the user may write is replaced: renaming over it
  // needs no more than a writable folder, so its own permission is asked
  // first. A FIFO or a device is refused unopened.
  struct stat earlier {};
  const bool exists = stat(target.constData(), &earlier) == 0;
  if (exists) {
    if (const int error = RegularFileCheck(earlier); error != 0) return error;
    if (access(target.constData(), W_OK) != 0) return errno;
  }

  QByteArray tempName;
  const int fd = CreateBeside(target, tempName);
  if (fd < 0) return errno;

  // The replacement keeps the permissions of the file it replaces.
  if (exists) fchmod(fd, earlier.st_mode & 07777);

  int error = 0;
  if (!WriteAll(fd, bytes.constData(), bytes.size()) || fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(tempName.constData(), target.constData()) != 0) error = errno;
  if (error != 0) unlink(tempName.constData());
  DisarmUnfinished();
  if (error != 0) return error;
  SyncFolder(FolderOf(target));
  return 0;
}

QString LinkedFile(const QString& path) {
  QByteArray name = QFile::encodeName(path);
  return ResolveTarget(name) == 0 ? QFile::decodeName(name) : path;
}

void RemoveUnfinishedWrite() {
  if (unfinishedArmed) unlink(unfinishedName);
}

int OpenRegularFile(const QString& path, int* error) {
  int failure = 0;
  int fd = -1;
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (name.isEmpty()) {
    failure = ENOENT;
  } else if (stat(name.constData(), &info) != 0) {
    failure = errno;
  } else if ((failure = RegularFileCheck(info)) == 0) {
    fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 || fstat(fd, &info) != 0)
      failure = errno;
    else
      failure = RegularFileCheck(info);
  }
  if (failure != 0 && fd >= 0) {
    close(fd);
    fd = -1;
  }
  if (error != nullptr) *error = failure;
  return fd;
}

int ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes, bool* truncated) {
  bytes.clear();
  if (truncated != nullptr) *truncated = false;
  int error = 0;
  const int fd = OpenRegularFile(path, &error);
  if (fd < 0) return error;

  // One byte more than wanted tells whether the file is longer.
  QByteArray data;
  const qint64 wanted = maxBytes + 1;
  while (error == 0 && data.size() < wanted) {
    char chunk[65536];
    const qint64 room = qMin<qint64>(qint64(sizeof chunk), wanted - data.size());
    const ssize_t got = read(fd, chunk, size_t(room));
    if (got < 0) {
      if (errno != EINTR) error = errno;
      continue;
    }
    if (got == 0) break;
    data.append(chunk, got);
  }
  close(fd);
  if (error != 0) return error;
  if (data.size() > maxBytes) {
    data.truncate(maxBytes);
    if (truncated != nullptr) *truncated = true;
  }
  bytes = data;
  return 0;
}

}  // namespace platform
