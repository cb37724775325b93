#pragma once
// Records what the platform layer traces while it is alive.
#include <QString>
#include <QStringList>

#include "HookGuards.h"
#include "Platform.h"

class TraceRecorder {
 public:
  TraceRecorder()
      : sink_([this](const char* event, const QString& detail) {
          events << (detail.isNull() ? QString::fromLatin1(event)
                                     : QString::fromLatin1(event) + QLatin1Char(':') + detail);
        }) {}

  QStringList events;

 private:
  test_support::ScopedTraceSink sink_;
};
