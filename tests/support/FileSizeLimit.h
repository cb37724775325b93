#pragma once
// Lowers the file-size limit for the lifetime of the object, so that a write
// past it fails midway as on a full disk. With ignoreSignal, SIGXFSZ is
// ignored meanwhile, so the write fails with EFBIG instead of ending the
// process. Both are put back as they were.
#include <sys/resource.h>

#include <csignal>

namespace test_support {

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

}  // namespace test_support
