#pragma once
// One scoped guard per platform hook: it installs the hook (or none) and
// removes it when it goes out of scope, so a test that fails half-way leaves
// no hook behind for the next one. Hooks do not nest: the guard puts back
// the platform's own behaviour, not an earlier hook.

#include <functional>
#include <utility>

#include "Platform.h"

namespace test_support {

template <class Hook, void (*Install)(Hook)>
class ScopedHook {
 public:
  ScopedHook() { Install(nullptr); }
  explicit ScopedHook(Hook hook) { Install(std::move(hook)); }
  ~ScopedHook() { Install(nullptr); }
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;

  // Replaces the hook for the rest of the guard's life.
  void Set(Hook hook) { Install(std::move(hook)); }
};

using ScopedFileDialogHook = ScopedHook<platform::FileDialogHook, platform::SetFileDialogHook>;
using ScopedMessageBoxHook = ScopedHook<platform::MessageBoxHook, platform::SetMessageBoxHook>;
using ScopedModalHook = ScopedHook<platform::ModalHook, platform::SetModalHook>;
using ScopedOpenUrlHook = ScopedHook<platform::OpenUrlHook, platform::SetOpenUrlHook>;
using ScopedEndProgramHook = ScopedHook<platform::EndProgramHook, platform::SetEndProgramHook>;
using ScopedTraceSink = ScopedHook<platform::TraceSink, platform::SetTraceSink>;
// The reaction to a caught termination signal.
using ScopedTerminationReaction =
    ScopedHook<std::function<void()>, platform::OnTerminationSignal>;

// Removes every hook: the state a test starts from.
inline void RemoveAllHooks() {
  platform::SetFileDialogHook(nullptr);
  platform::SetMessageBoxHook(nullptr);
  platform::SetModalHook(nullptr);
  platform::SetOpenUrlHook(nullptr);
  platform::SetEndProgramHook(nullptr);
  platform::SetTraceSink(nullptr);
  platform::OnTerminationSignal(nullptr);
}

}  // namespace test_support
