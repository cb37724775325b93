#pragma once
// A FIFO with a writer waiting on it, to tell whether the code under test
// opened it for reading, without ever leaving the test blocked: a reader that
// opens it is paired with the writer, which hands it one byte and closes, so
// the reader's open and read both return.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <thread>

class WatchedFifo {
 public:
  explicit WatchedFifo(const QString& path) : name_(path), path_(QFile::encodeName(path)) {
    if (::mkfifo(path_.constData(), 0600) != 0) return;
    writer_ = std::thread([this] {
      // A reader that closes first must not end the test with SIGPIPE.
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      const int fd = ::open(path_.constData(), O_WRONLY);  // waits for a reader
      if (fd < 0) return;
      [[maybe_unused]] const ssize_t n = ::write(fd, "x", 1);
      ::close(fd);
    });
  }
  WatchedFifo(const WatchedFifo&) = delete;
  WatchedFifo& operator=(const WatchedFifo&) = delete;
  ~WatchedFifo() { OpenedForReading(); }

  bool made() const { return writer_.joinable() || released_; }
  const QString& path() const { return name_; }

  // Releases the waiting writer by opening the FIFO here. True when something
  // else had opened it for reading before: the writer's byte then went there
  // (or was dropped with that reader), and none is left for this reader.
  bool OpenedForReading() {
    if (!writer_.joinable()) return opened_;
    released_ = true;
    const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
    writer_.join();
    char byte = 0;
    opened_ = fd < 0 || ::read(fd, &byte, 1) != 1;
    if (fd >= 0) ::close(fd);
    return opened_;
  }

 private:
  QString name_;
  QByteArray path_;
  std::thread writer_;
  bool released_ = false;
  bool opened_ = false;
};
