// The end of the session from outside the window: SIGTERM, SIGINT and SIGHUP.
// The handler only writes one byte into a pipe; a socket notifier on the
// pipe's read end runs the reaction from the message loop, so the reaction
// runs between two events and never inside code that does not yield. A
// second signal before the reaction to the first has run to its end (the
// program hangs, or its ending does) ends the process the default way. A
// signal ignored when the program started (nohup) stays ignored.
//
// SIGPIPE and SIGXFSZ are kept from ending the process at all: a write to a
// pipe whose reader has gone, or past the file-size limit, fails instead.
#include "Files.h"
#include "Platform.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

int pipeEnds[2] = {-1, -1};

// Set by the handler, cleared when the reaction to the signal has run.
volatile sig_atomic_t unanswered = 0;

std::function<void()>& Reaction() {
  static std::function<void()> reaction;
  return reaction;
}

QPointer<QSocketNotifier>& Notifier() {
  static QPointer<QSocketNotifier> notifier;
  return notifier;
}

extern "C" void OnSignal(int number) {
  const int saved = errno;
  if (unanswered) {
    // No ending leaves a half-written file beside the one it would replace.
    RemoveUnfinishedWrite();
    // Delivered with its default action once this handler returns.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(number, &fallback, nullptr);
    raise(number);
    errno = saved;
    return;
  }
  unanswered = 1;
  const char byte = 1;
  // A full pipe already holds an unanswered signal; nothing is lost.
  [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
  errno = saved;
}

// Caught rather than ignored: an ignored signal stays ignored in the
// programs started from here (the URL handler), a caught one does not.
extern "C" void OnWriteSignal(int) {}

void Drain() {
  char bytes[64];
  while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void CatchTerminationSignals() {
  if (pipeEnds[0] < 0 && pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int s : Signals) sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESTART;
  for (const int s : Signals) {
    struct sigaction earlier = {};
    if (sigaction(s, nullptr, &earlier) == 0 && earlier.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
}

void IgnoreWriteSignals() {
  struct sigaction action = {};
  action.sa_handler = OnWriteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int s : {SIGPIPE, SIGXFSZ}) sigaction(s, &action, nullptr);
}

void OnTerminationSignal(std::function<void()> reaction) {
  Reaction() = std::move(reaction);
  if (pipeEnds[0] < 0 || Notifier() || QCoreApplication::instance() == nullptr) return;
  auto* notifier =
      new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    Drain();
    if (Reaction()) Reaction()();
    unanswered = 0;
  });
  Notifier() = notifier;
}

}  // namespace platform
