// The message-loop yield, the monotonic clock and the beep.
#include "Platform.h"
#include "TraceState.h"

#include <QApplication>
#include <chrono>

namespace platform {

// Called tens of thousands of times in a deep search: besides one idle pass
// of the event dispatcher (about a microsecond) it does only a flag test.
void Yield() {
  if (detail::traceOn) Trace("yield");
  if (QCoreApplication::instance() == nullptr) return;
  QCoreApplication::processEvents();
}

int64_t MonotonicNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t MonotonicMs() { return MonotonicNs() / 1000000; }

void Beep() {
  Trace("beep");
  QApplication::beep();
}

}  // namespace platform
