/*
 * Checks that one yield runs the events already waiting, that the two clocks never run backwards
 * and agree with each other, and that yields and beeps reach the trace.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "TraceRecorder.h"
#include "Platform.h"

TEST(YieldTest, RunsPendingEventsOnceAndTraces) {
  TraceRecorder trace;
  int ran = 0;
  QTimer::singleShot(0, [&] { ++ran; });
  // A zero timer and a posted call reach the loop by different routes; a single yield must run
  // both.
  QMetaObject::invokeMethod(qApp, [&] { ++ran; }, Qt::QueuedConnection);
  platform::Yield();
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(trace.events, QStringList{"yield"});
}

TEST(YieldTest, WorksWithoutTraceSink) {
  platform::SetTraceSink(nullptr);
  bool ran = false;
  QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
  platform::Yield();
  EXPECT_TRUE(ran);
}

TEST(ClockTest, MonotonicMsNeverGoesBack) {
  int64_t last = platform::MonotonicMs();
  for (int i = 0; i < 1000; ++i) {
    const int64_t now = platform::MonotonicMs();
    EXPECT_GE(now, last);
    last = now;
  }
}

// The fine clock never goes back, reads finer than whole milliseconds (a
// clock of whole milliseconds would let a pause end early), and is the clock
// MonotonicMs truncates.
TEST(ClockTest, MonotonicNsIsFineAndAgreesWithMonotonicMs) {
  int64_t last = platform::MonotonicNs();
  bool belowOneMs = false;
  for (int i = 0; i < 1000; ++i) {
    const int64_t ms = platform::MonotonicMs();
    const int64_t now = platform::MonotonicNs();
    EXPECT_GE(now, last);
    // The millisecond reading is taken between two fine ones, so once those are truncated it must
    // lie between them.
    EXPECT_LE(last / 1000000, ms);
    EXPECT_LE(ms, now / 1000000);
    // One reading that is not a whole number of milliseconds is enough.
    belowOneMs = belowOneMs || now % 1000000 != 0;
    last = now;
  }
  EXPECT_TRUE(belowOneMs);
}

TEST(BeepTest, Traces) {
  TraceRecorder trace;
  platform::Beep();
  EXPECT_EQ(trace.events, QStringList{"beep"});
}
