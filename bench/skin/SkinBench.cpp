// Repaint of the board with the user's picture as background: a 1 x 1 picture
// is the worst case (416 x 416 tiles). Goal: under 2 ms per repaint.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "HeadlessQt.h"
#include "frmMain.h"
#include "modEffects.h"

namespace {

// Needs the window that main builds first. The skin stays set afterwards, so each benchmark here
// chooses its own before painting and their order does not matter.
void PaintBoardWithPicture(benchmark::State& state, int w, int h) {
  frmMain* main = frmMain::Instance();
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(qRgb(90, 140, 200));
  main->picOther = picture;
  modEffects::CurrentSkin = modEffects::SkinPicture;
  for (auto _ : state) {
    main->PaintBoard();
    benchmark::DoNotOptimize(main->picBoard->image().constBits());
  }
}

void BM_PaintBoard1x1(benchmark::State& state) { PaintBoardWithPicture(state, 1, 1); }
// Covering 416 x 416 takes 5 x 7 = 35 tiles of this size, against 173056 of 1 x 1.
void BM_PaintBoard100x60(benchmark::State& state) { PaintBoardWithPicture(state, 100, 60); }
void BM_PaintBoardGreen(benchmark::State& state) {
  modEffects::CurrentSkin = modEffects::SkinGreen;
  for (auto _ : state) {
    frmMain::Instance()->PaintBoard();
    benchmark::DoNotOptimize(frmMain::Instance()->picBoard->image().constBits());
  }
}

BENCHMARK(BM_PaintBoard1x1)->Name("PaintBoard with a 1x1 picture")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintBoard100x60)
    ->Name("PaintBoard with a 100x60 picture")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintBoardGreen)->Name("PaintBoard in green")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Must stand before the window: widgets need a QApplication, and the environment has to be set
  // before that is built. Destruction runs in reverse, so the window goes first.
  bench_support::HeadlessQt qt(argc, argv);
  frmMain main;
  return bench_support::RunBenchmarks(argc, argv);
}
