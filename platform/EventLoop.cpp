// The message-loop yield, the monotonic clock and the beep.
#include "Platform.h"
#include "TraceState.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <thread>

namespace platform {

// Called tens of thousands of times in a deep search: besides one idle pass
// of the event dispatcher (about a microsecond) it does only a flag test.
void Yield() {
  if (detail::traceOn) Trace("yield");
  if (QCoreApplication::instance() == nullptr) return;
  QCoreApplication::processEvents();
}

void YieldUntil(int64_t deadlineNs) {
  int64_t left = deadlineNs - MonotonicNs();
  if (left <= 0) return;
  if (QCoreApplication::instance() == nullptr) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(left));
    return;
  }
  // The timer only wakes the wait; it is restarted after every event, in
  // whole milliseconds rounded up, so the wait never ends early.
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  do {
    deadline.start(static_cast<int>((left + 999999) / 1000000));
    if (detail::traceOn) Trace("yield");
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    left = deadlineNs - MonotonicNs();
  } while (left > 0);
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
