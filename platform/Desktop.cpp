// Opening an address in the desktop's browser, and ending the program.
#include "Platform.h"

#include <QDesktopServices>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

OpenUrlHook& UrlHook() {
  static OpenUrlHook hook;
  return hook;
}

EndProgramHook& EndHook() {
  static EndProgramHook hook;
  return hook;
}

}  // namespace

void OpenUrl(const QString& url) {
  if (UrlHook()) {
    UrlHook()(url);
    return;
  }
  const QUrl address = QUrl::fromUserInput(url.trimmed());
  if (address.isValid()) QDesktopServices::openUrl(address);  // its result is of no interest
}

void SetOpenUrlHook(OpenUrlHook hook) { UrlHook() = std::move(hook); }

void EndProgram(int status) {
  if (EndHook()) {
    EndHook()(status);
    // A hook has to leave by an exception; one that returns is a broken test.
    std::abort();
  }
  // Nothing more of the program may run: no destructors, no exit handlers.
  std::fflush(nullptr);
  std::_Exit(status);
}

void SetEndProgramHook(EndProgramHook hook) { EndHook() = std::move(hook); }

}  // namespace platform
