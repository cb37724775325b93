#pragma once
// Records what the platform layer traces while it is alive.
#include <QString>
#include <QStringList>

#include "Platform.h"

class TraceRecorder {
 public:
  TraceRecorder() {
    platform::SetTraceSink([this](const char* event, const QString& detail) {
      events << (detail.isNull() ? QString::fromLatin1(event)
                                 : QString::fromLatin1(event) + QLatin1Char(':') + detail);
    });
  }
  ~TraceRecorder() { platform::SetTraceSink(nullptr); }
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  QStringList events;
};
