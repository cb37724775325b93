// What the game costs while it waits: the CPU of a whole sound-on
// computer-against-computer game at "Useless" (nearly all of it spent in the
// sounds and the pauses), the process's wake-ups in the 30 s after a sound,
// and the memory held after many game-over windows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

#include "HeadlessQt.h"
#include "frmGameOver.h"
#include "frmMain.h"
#include "modAI.h"
#include "modEffects.h"

namespace {

double CpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

rusage ProcessUsage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);  // every thread, ended ones included
  return usage;
}

// Context switches of the whole process: each is a thread going to sleep or
// being put off, so between them they count its wake-ups.
int64_t ContextSwitches(const rusage& usage) { return usage.ru_nvcsw + usage.ru_nivcsw; }

int64_t ResidentBytes() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

void RunEventLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// Both sides played by the computer; the result window is answered at once.
std::unique_ptr<frmMain> ComputerAgainstComputer(int level) {
  platform::SetModalHook([](QDialog& dialog) { dialog.accept(); });
  auto window = std::make_unique<frmMain>();
  if (!modEffects::SoundOn) window->btnSound->click();
  window->cmbWhite->setCurrentText("Computer");
  window->cmbWhite_Click();
  window->cmbBlack->setCurrentText("Computer");
  window->cmbBlack_Click();
  window->Option[level]->setChecked(true);
  return window;
}

void BM_UselessGameWithSound(benchmark::State& state) {
  auto window = ComputerAgainstComputer(0);
  double cpu = 0;
  for (auto _ : state) {
    const rusage before = ProcessUsage();
    window->btnNew->click();  // plays the whole game inside the turn loop
    cpu += CpuSeconds(ProcessUsage()) - CpuSeconds(before);
  }
  state.counters["cpu_s/game"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  platform::SetModalHook(nullptr);
}
BENCHMARK(BM_UselessGameWithSound)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// One move's sounds, then 30 s with nothing to do in the event loop.
void BM_WakeupsIdleAfterSound(benchmark::State& state) {
  auto window = std::make_unique<frmMain>();
  if (!modEffects::SoundOn) window->btnSound->click();
  int64_t wakeups = 0;
  double cpu = 0;
  for (auto _ : state) {
    window->PlaySound("slide");
    window->PlaySound("down");
    const rusage before = ProcessUsage();
    RunEventLoopFor(30000);
    const rusage after = ProcessUsage();
    wakeups += ContextSwitches(after) - ContextSwitches(before);
    cpu += CpuSeconds(after) - CpuSeconds(before);
  }
  state.counters["wakeups/30s"] =
      benchmark::Counter(static_cast<double>(wakeups), benchmark::Counter::kAvgIterations);
  state.counters["cpu_ms/30s"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WakeupsIdleAfterSound)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The resident memory gained over many showings of the game-over window, each
// painted (the OK button drawn) before it is closed.
void BM_GameOverWindowsResident(benchmark::State& state) {
  auto window = std::make_unique<frmMain>();
  window->show();
  if (modEffects::SoundOn) window->btnNoSound->click();
  platform::SetModalHook([](QDialog& dialog) {
    (void)dialog.grab();
    dialog.accept();
  });
  // As the end of a game shows it.
  const auto showGameOver = [&] {
    frmGameOver gameOver(window.get());
    platform::ShowModal(gameOver);
  };
  const int showings = static_cast<int>(state.range(0));
  showGameOver();  // the first showing loads what every later one shares
  const int64_t start = ResidentBytes();
  for (auto _ : state) {
    for (int i = 0; i < showings; ++i) showGameOver();
  }
  const double grown = static_cast<double>(ResidentBytes() - start);
  state.counters["rss_growth_KB"] = grown / 1024;
  state.counters["KB/showing"] = grown / 1024 / showings / static_cast<double>(state.iterations());
  platform::SetModalHook(nullptr);
}
BENCHMARK(BM_GameOverWindowsResident)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench_support::HeadlessQt qt(argc, argv);
  return bench_support::RunBenchmarks(argc, argv);
}
