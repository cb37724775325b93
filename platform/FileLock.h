#pragma once
// An exclusive lock between processes, held on a lock file of its own: an
// flock, so the kernel drops it when the process ends and no stale lock can
// stand in the way of a later run.

#include <QString>

namespace platform {

class FileLock {
 public:
  // Waits until the lock on the file at path is free and takes it; the file
  // is made when missing. Where there can be no lock (the folder cannot take
  // the file, a folder is in its place) the holder goes on unlocked: the
  // lock only orders writers, and its own file is no reason not to write.
  explicit FileLock(const QString& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace platform
