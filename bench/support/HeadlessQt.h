#pragma once
// For the benchmarks that need Qt: an application with no display, no sound
// device and a throwaway configuration folder instead of the user's own.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace bench_support {

class HeadlessQt {
 public:
  HeadlessQt(int& argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit().constData(), 1);
    app_ = std::make_unique<QApplication>(argc, argv);
  }

 private:
  QTemporaryDir config_;
  std::unique_ptr<QApplication> app_;
};

inline int RunBenchmarks(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support
