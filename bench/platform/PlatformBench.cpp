// Costs of the platform calls the game makes most often: the yield (tens of
// thousands per expert move), tiling the board and the 40 x 40 transfers;
// and of the settings rewrite at the close.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "IniText.h"
#include "Platform.h"

namespace {

// The pixels depend only on x and y, so images of equal size are identical from run to run. The
// top byte is forced to 0xFF, and the product wraps as unsigned arithmetic.
QImage Pattern(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, 0xFF000000u | uint32_t(x * 2654435761u ^ y));
  return img;
}

void BM_YieldIdle(benchmark::State& state) {
  for (auto _ : state) platform::Yield();
}
BENCHMARK(BM_YieldIdle);

// Set against BM_YieldIdle, this shows what an installed sink costs. The sink is shared by the
// whole program and must be removed again, or later benchmarks would run with it.
void BM_YieldIdleTraced(benchmark::State& state) {
  platform::SetTraceSink([](const char*, const QString&) {});
  for (auto _ : state) platform::Yield();
  platform::SetTraceSink(nullptr);
}
BENCHMARK(BM_YieldIdleTraced);

// Qt's own call alone, as a base for judging Yield.
void BM_ProcessEventsIdle(benchmark::State& state) {
  for (auto _ : state) QCoreApplication::processEvents();
}
BENCHMARK(BM_ProcessEventsIdle);

void BM_TileImage(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const QImage tile = Pattern(size, size);
  QImage board = Pattern(416, 416);
  for (auto _ : state) {
    platform::TileImage(board, tile);
    benchmark::ClobberMemory();
  }
}
// 128 and 97 do not divide 416: three tiles of 128 leave 32 pixels, four of 97 leave 28.
BENCHMARK(BM_TileImage)->Arg(1)->Arg(128)->Arg(97);

// The same result built with one SrcCopy per tile, for comparison.
void BM_TileByBlocks(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const QImage tile = Pattern(size, size);
  QImage board = Pattern(416, 416);
  for (auto _ : state) {
    // At size 128 the blocks start at 0, 128, 256 and 384, so the last ones reach past the board's
    // edge.
    for (int x = 0; x <= 416; x += size)
      for (int y = 0; y <= 416; y += size)
        platform::BitBlt(board, x, y, size, size, tile, 0, 0, platform::RasterOp::SrcCopy);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TileByBlocks)->Arg(1)->Arg(128);

void BM_BitBlt40(benchmark::State& state) {
  const auto op = static_cast<platform::RasterOp>(state.range(0));
  const QImage sprite = Pattern(40, 40);
  QImage board = Pattern(416, 416);
  for (auto _ : state) {
    platform::BitBlt(board, 111, 163, 40, 40, sprite, 0, 0, op);
    benchmark::ClobberMemory();
  }
}
// The arguments are numeric RasterOp values, so reordering that enum changes what each figure
// measures.
BENCHMARK(BM_BitBlt40)->Arg(0)->Arg(1)->Arg(2);

void BM_DrawDisc(benchmark::State& state) {
  const QImage mask = Pattern(40, 40);
  const QImage sprite = Pattern(40, 40);
  QImage board = Pattern(416, 416);
  for (auto _ : state) {
    // The order matters: AND first clears the bits where the mask is 0, then OR adds the sprite.
    platform::BitBlt(board, 111, 163, 40, 40, mask, 0, 0, platform::RasterOp::SrcAnd);
    platform::BitBlt(board, 111, 163, 40, 40, sprite, 0, 0, platform::RasterOp::SrcPaint);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawDisc);

void BM_DrawCircle20(benchmark::State& state) {
  QImage board = Pattern(416, 416);
  const QColor colour = platform::Color(platform::SystemColor::ButtonFace);
  for (auto _ : state) {
    platform::DrawCircle(board, 130, 182, 20, colour);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawCircle20);

// The close's rewrite of the settings text: a file of the program's keys,
// and files near the size limit that must lose other keys' lines, one long
// line or many short ones.
void BM_SettingsRewrite(benchmark::State& state) {
  constexpr qsizetype limit = 1 << 20;
  QByteArray text = "[Main]\nSound=True\nSkin=99\nFileName=/home/u/a.jpg\n";
  if (state.range(0) == 1) text = "[Other]\nx=" + QByteArray(limit - 40, 'x') + "\n";
  if (state.range(0) == 2) {
    text = "[Other]\n";
    for (int i = 0; text.size() < limit - 40; ++i) text += "k" + QByteArray::number(i) + "=v\n";
  }
  const std::map<QString, QString> close = {{"Main/Sound", "False"},   {"Main/Skin", "1"},
                                            {"Main/Black", "Computer"}, {"Main/White", "Human"}};
  for (auto _ : state) benchmark::DoNotOptimize(platform::ini::WithValuesWithin(text, close, limit));
}
BENCHMARK(BM_SettingsRewrite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a platform already set in the environment. This must come before
  // QApplication, which reads the variable when it is built.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
