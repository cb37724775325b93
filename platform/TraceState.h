#pragma once
// Shared inside the platform layer: a cheap test for an installed trace sink.

namespace platform::detail {

// True while a trace sink is installed.
extern bool traceOn;

}  // namespace platform::detail
