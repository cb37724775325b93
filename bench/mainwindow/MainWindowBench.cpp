// The main window at work: a whole computer-against-computer game at "Expert"
// with sound off, and one full repaint of the board over the marble tiles.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "HeadlessQt.h"
#include "frmMain.h"
#include "modEffects.h"

namespace {

// Every finished game's result window is answered at once.
void AnswerGameOver() {
  platform::SetModalHook([](QDialog& dialog) { dialog.accept(); });
}

std::unique_ptr<frmMain> OpenWindow() {
  auto window = std::make_unique<frmMain>();
  window->btnNoSound->click();
  return window;
}

void BM_ExpertGameComputerAgainstComputer(benchmark::State& state) {
  AnswerGameOver();
  auto window = OpenWindow();
  window->cmbWhite->setCurrentText("Computer");
  window->cmbWhite_Click();
  window->cmbBlack->setCurrentText("Computer");
  window->cmbBlack_Click();
  window->Option[4]->setChecked(true);
  int64_t moves = 0;
  for (auto _ : state) {
    window->btnNew->click();  // plays the whole game inside the turn loop
    moves += modAI::HistoryLast - 1;
  }
  state.counters["positions/game"] =
      benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
  platform::SetModalHook(nullptr);
}
BENCHMARK(BM_ExpertGameComputerAgainstComputer)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_PaintBoardMarble(benchmark::State& state) {
  auto window = OpenWindow();
  modEffects::CurrentSkin = modEffects::SkinMarble;
  // A middle-game position: most squares hold a disc.
  for (int col = 1; col <= 8; ++col)
    for (int row = 1; row <= 8; ++row)
      if ((col * 7 + row * 3) % 5 != 0) modAI::CurrentBoard.Cells[col][row] = (col + row) % 2 ? 'X' : 'O';
  for (auto _ : state) {
    window->PaintBoard();
    benchmark::DoNotOptimize(window->picBoard->image().constBits());
  }
}
BENCHMARK(BM_PaintBoardMarble)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench_support::HeadlessQt qt(argc, argv);
  return bench_support::RunBenchmarks(argc, argv);
}
