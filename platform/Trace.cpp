// The trace seam: a sink that tests install to see what the platform did.
#include "Platform.h"
#include "TraceState.h"

#include <utility>

namespace platform {

namespace detail {
bool traceOn = false;
}  // namespace detail

namespace {
TraceSink& Sink() {
  static TraceSink sink;
  return sink;
}
}  // namespace

void SetTraceSink(TraceSink sink) {
  Sink() = std::move(sink);
  detail::traceOn = static_cast<bool>(Sink());
}

void Trace(const char* event, const QString& detail) {
  if (!detail::traceOn) return;
  // A copy, so that a sink may replace itself while it runs.
  TraceSink sink = Sink();
  if (sink) sink(event, detail);
}

}  // namespace platform
