// The search against a plain alpha-beta written from the rules, over
// positions from random games: same record, notifications, evaluations,
// yields and side pieces; and no heap allocation while it searches.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "EngineTestSupport.h"

namespace {
// Counts calls to the replaced operator new in the whole test binary, including those from
// containers and the test framework, so only the difference between two readings means anything.
std::atomic<long> allocations{0};
}  // namespace

// malloc(0) may return null, which would look like exhausted memory, so a request for zero bytes
// asks for one.
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace enginetest {
namespace {

// The counters and the display record add up over calls, so each compared search needs a fresh
// Reference.
struct Reference {
  long evaluations = 0;
  long yields = 0;
  RecordingDisplay display;

  int Evaluate(const Board& b) {
    ++evaluations;
    return EvaluateBoard(b);
  }
  // Inner results are clipped to the window, but a leaf returns its raw evaluation even outside
  // it. With alpha -10 and beta -5, a first child worth 0 raises alpha to 0, and the node returns
  // -5 without trying the rest.
  int Max(const Board& b, int depth, int maxDepth, int alpha, int beta) {
    if (depth == maxDepth) return Evaluate(b);
    const MoveList list = GetMoveList(b);
    if (list.Count == 0) return Evaluate(b);
    for (int k = 1; k <= list.Count; ++k) {
      alpha = std::max(alpha, Min(MakeMove(b, list.Moves[k]), depth + 1, maxDepth, alpha, beta));
      if (alpha >= beta) return beta;
    }
    return alpha;
  }
  int Min(const Board& b, int depth, int maxDepth, int alpha, int beta) {
    // Counted before the depth test, so Min leaves yield too, while Max never does. At depth 1
    // with four moves, a best search yields four times and a worst search not at all.
    ++yields;
    if (depth == maxDepth) return Evaluate(b);
    const MoveList list = GetMoveList(b);
    if (list.Count == 0) return Evaluate(b);
    for (int k = 1; k <= list.Count; ++k) {
      beta = std::min(beta, Max(MakeMove(b, list.Moves[k]), depth + 1, maxDepth, alpha, beta));
      if (beta <= alpha) return alpha;
    }
    return beta;
  }
  // Each child is searched against the bound reached so far, and only a strictly better value
  // replaces the choice, so the earliest of equal moves stays. Without a legal move the record
  // remains all zero.
  MoveEntry Choose(const Board& b, int maxDepth, bool best) {
    MoveEntry m{};
    const MoveList list = GetMoveList(b);
    int bound = best ? -1000 : 1000;
    bool showing = false;
    for (int k = 1; k <= list.Count; ++k) {
      const MoveEntry& c = list.Moves[k];
      const Board child = MakeMove(b, c);
      display.ShowThink(c.Col, c.Row);
      const int v = best ? Min(child, 1, maxDepth, bound, 1000) : Max(child, 1, maxDepth, -1000, bound);
      display.UnShowThink(c.Col, c.Row);
      if (best ? v > bound : v < bound) {
        // Must come before m is overwritten, since it needs the old best square.
        if (showing) display.UnShowBest(m.Col, m.Row);
        bound = v;
        m = c;
        display.ShowBest(c.Col, c.Row);
        showing = true;
      }
    }
    return m;
  }
};

// Positions from the middle of random games, every eleventh from the seventh.
std::vector<Board> GamePositions() {
  std::vector<Board> positions;
  const std::vector<Board> all = test_support::RandomGamePositions(2024, 6);
  for (size_t i = 6; i < all.size(); i += 11) positions.push_back(all[i]);
  return positions;
}

class SearchReference : public EngineTest {};

TEST_F(SearchReference, SameChoicesNotificationsAndCounts) {
  const std::vector<Board> positions = GamePositions();
  ASSERT_GE(positions.size(), 20u);
  for (size_t i = 0; i < positions.size(); ++i) {
    const Board& b = positions[i];
    for (int depth : {1, 2, 3, 4}) {
      for (bool best : {true, false}) {
        // The side to move gets code 1 whatever its colour, and both searches run under the same
        // codes.
        WhiteCode = b.ToMove == White ? 1 : 2;
        BlackCode = b.ToMove == White ? 2 : 1;
        Reference reference;
        const MoveEntry expected = reference.Choose(b, depth, best);
        const char expectedMover = MoverPiece;
        // Flips the side pieces the reference left behind, so the check of MoverPiece below cannot
        // pass on a stale value.
        SwapSides();
        display.calls.clear();
        yielder.count = 0;
        // Read after the reference has run, so that its evaluations stay out of the difference.
        const uint64_t before = EvaluationCount;
        MoveEntry m{};
        if (best)
          ChooseBestMove(b, static_cast<int16_t>(depth), m);
        else
          ChooseWorstMove(b, static_cast<int16_t>(depth), m);
        const auto where = ::testing::Message() << "position " << i << " depth " << depth
                                                << (best ? " best" : " worst");
        ASSERT_TRUE(m == expected) << where;
        ASSERT_EQ(display.calls, reference.display.calls) << where;
        ASSERT_EQ(static_cast<long>(EvaluationCount - before), reference.evaluations) << where;
        ASSERT_EQ(yielder.count, reference.yields) << where;
        ASSERT_EQ(MoverPiece, expectedMover) << where;
      }
    }
  }
}

TEST_F(SearchReference, DeepSearchMatches) {
  const std::vector<Board> positions = GamePositions();
  // Index 9 needs at least ten positions; at() throws if there are fewer.
  for (size_t i : {0u, 5u, 9u}) {
    const Board& b = positions.at(i);
    WhiteCode = b.ToMove == White ? 1 : 2;
    BlackCode = b.ToMove == White ? 2 : 1;
    Reference reference;
    const MoveEntry expected = reference.Choose(b, 5, true);
    display.calls.clear();
    yielder.count = 0;
    const uint64_t before = EvaluationCount;
    MoveEntry m{};
    ChooseBestMove(b, 5, m);
    EXPECT_EQ(m, expected) << i;
    EXPECT_EQ(display.calls, reference.display.calls) << i;
    EXPECT_EQ(static_cast<long>(EvaluationCount - before), reference.evaluations) << i;
    EXPECT_EQ(yielder.count, reference.yields) << i;
  }
}

TEST_F(SearchReference, NoHeapAllocationWhileSearching) {
  const std::vector<Board> positions = GamePositions();
  // The recording display stores strings, whose allocations would be counted against the search.
  SetSearchDisplay(nullptr);
  SetYielder(nullptr);
  MoveEntry m{};
  const long before = allocations;
  for (const Board& b : positions) {
    ChooseBestMove(b, 4, m);
    ChooseWorstMove(b, 3, m);
    RandomMove(b, m);
  }
  EXPECT_EQ(allocations - before, 0);
  // Copying a non-empty vector must allocate, which shows that the zero above was really measured.
  std::vector<Board> probe(positions);  // the counter does see allocations
  EXPECT_GT(allocations - before, 0);
}

}  // namespace
}  // namespace enginetest
