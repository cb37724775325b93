#pragma once
// Files and limits that break naive file code: a file-size limit that makes
// a write fail midway, a settings value that overflows a recursive decoder.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <csignal>

namespace test_support {

// The whole file, or "<unreadable>".
inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Lowers the file-size limit for the lifetime of the object, so that a write
// past it fails midway as on a full disk. With ignoreSignal, SIGXFSZ is
// ignored meanwhile, so the write fails with EFBIG instead of ending the
// process. Both are put back as they were.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes, bool ignoreSignal = true) : ignoring_(ignoreSignal) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    if (ignoring_) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      sigaction(SIGXFSZ, &ignore, &savedAction_);
    }
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    if (ignoring_) sigaction(SIGXFSZ, &savedAction_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  bool ignoring_;
  rlimit saved_{};
  struct sigaction savedAction_ {};
};

// A settings value of 100,000 variants nested in one another (700 KB) as
// QSettings writes one: decoding it by recursion overflows the stack.
inline QByteArray NestedVariants() {
  QByteArray nested = "@Variant(";
  for (int i = 0; i < 100000; ++i) nested += "\\0\\0\\0)";  // a variant holding a variant
  return nested + "\\0\\0\\0\\x2\\0\\0\\0\\x5)";
}

}  // namespace test_support
