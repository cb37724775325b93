// Speed of the rules, the evaluation and the search over 20 mid-game
// positions (one a line: 64 squares column by column, a space, the side to
// move).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "modAI.h"

using namespace modAI;

namespace {

// Reads pairs of words, so line breaks don't matter. A pair with the wrong length is skipped and
// reading goes on with the next two words. The program ends with code 1 when no position is left,
// so the benchmarks can index the result without checking for an empty list.
std::vector<Board> LoadPositions() {
  std::vector<Board> positions;
  std::ifstream in(VR_ENGINE_POSITIONS);
  std::string squares;
  std::string side;
  while (in >> squares >> side) {
    if (squares.size() != 64 || side.size() != 1) continue;
    // NewBoard also fills SquareWeights and their column sums, which start at zero. Without this
    // call the evaluation would add no square weights. Its four starting discs are already
    // counted, hence the reset before the recount.
    Board b = NewBoard();
    b.WhiteCount = 0;
    b.BlackCount = 0;
    for (int i = 0; i < 64; ++i) {
      const char cell = squares[static_cast<size_t>(i)];
      // Cells is 1-based: i = 10 goes to column 2, row 3.
      b.Cells[i / 8 + 1][i % 8 + 1] = cell;
      if (cell == White) ++b.WhiteCount;
      if (cell == Black) ++b.BlackCount;
    }
    b.ToMove = side[0];
    positions.push_back(b);
  }
  if (positions.empty()) {
    std::fprintf(stderr, "no positions in %s\n", VR_ENGINE_POSITIONS);
    std::exit(1);
  }
  return positions;
}

// The file is read on the first call only. The benchmarks call this before their timed loops, so
// loading is not measured.
const std::vector<Board>& Positions() {
  static const std::vector<Board> positions = LoadPositions();
  return positions;
}

// The side to move scores with code 1, as the window sets it before a search.
void SetCodesFor(const Board& b) {
  BlackCode = b.ToMove == Black ? 1 : 2;
  WhiteCode = b.ToMove == Black ? 2 : 1;
}

void BM_GetMoveList(benchmark::State& state) {
  const auto& positions = Positions();
  size_t i = 0;
  for (auto _ : state) {
    MoveList list = GetMoveList(positions[i]);
    benchmark::DoNotOptimize(list);
    i = i + 1 == positions.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_GetMoveList);

void BM_MakeMove(benchmark::State& state) {
  // Boards and moves are paired before timing starts, so the loop measures MakeMove and not the
  // move lists. Moves are numbered from 1.
  struct Play {
    Board board;
    MoveEntry move;
  };
  std::vector<Play> plays;
  for (const Board& b : Positions()) {
    const MoveList list = GetMoveList(b);
    for (int k = 1; k <= list.Count; ++k) plays.push_back({b, list.Moves[k]});
  }
  size_t i = 0;
  for (auto _ : state) {
    Board next = MakeMove(plays[i].board, plays[i].move);
    benchmark::DoNotOptimize(next);
    i = i + 1 == plays.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_MakeMove);

void BM_EvaluateBoard(benchmark::State& state) {
  const auto& positions = Positions();
  BlackCode = 2;
  WhiteCode = 1;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EvaluateBoard(positions[i]));
    i = i + 1 == positions.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_EvaluateBoard);

// One iteration searches every position once. Reports the median over the
// positions of each position's median time, and evaluations per second.
void BM_ChooseBestMove(benchmark::State& state) {
  const auto& positions = Positions();
  const auto maxDepth = static_cast<int16_t>(state.range(0));
  std::vector<std::vector<double>> seconds(positions.size());
  // Room is set aside now so that storing a time never reallocates during the run.
  for (auto& s : seconds) s.reserve(1024);
  Thinking = true;
  SetYielder(nullptr);
  SetSearchDisplay(nullptr);
  // The counter is never reset here; the difference at the end belongs to this run.
  const uint64_t evaluationsBefore = EvaluationCount;
  double total = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < positions.size(); ++i) {
      // Set again for each position because the side to move can differ, and outside the timed
      // span.
      SetCodesFor(positions[i]);
      MoveEntry move{};
      const auto start = std::chrono::steady_clock::now();
      ChooseBestMove(positions[i], maxDepth, move);
      const auto stop = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(move);
      const double s = std::chrono::duration<double>(stop - start).count();
      // Once a list is full, later times count only towards the total.
      if (seconds[i].size() < seconds[i].capacity()) seconds[i].push_back(s);
      total += s;
    }
  }
  std::vector<double> medians;
  for (auto& s : seconds) {
    if (s.empty()) continue;
    std::sort(s.begin(), s.end());
    medians.push_back(s[s.size() / 2]);
  }
  std::sort(medians.begin(), medians.end());
  if (!medians.empty()) {
    const size_t n = medians.size();
    // With 20 medians this is the mean of entries 9 and 10, counted from 0.
    const double median = n % 2 ? medians[n / 2] : (medians[n / 2 - 1] + medians[n / 2]) / 2;
    state.counters["median_ms_per_position"] = median * 1e3;
  }
  const auto evaluations = static_cast<double>(EvaluationCount - evaluationsBefore);
  state.counters["evals_per_s"] = total > 0 ? evaluations / total : 0;
  state.counters["evals_per_search"] =
      evaluations / static_cast<double>(state.iterations() * positions.size());
  Thinking = false;
}
BENCHMARK(BM_ChooseBestMove)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
