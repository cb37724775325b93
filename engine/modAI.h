#pragma once
// The Reversi engine: position and move records, the rules, the evaluation,
// the search and the game-wide variables. Plain C++, no window code: the
// window reaches in through the three seams at the bottom.

#include <cstdint>
#include <string>

namespace modAI {

// A square holds '_' (empty), 'X' (White) or 'O' (Black).
constexpr char Empty = '_';
constexpr char White = 'X';
constexpr char Black = 'O';

struct FlipDir {
  int16_t DX;
  int16_t DY;
  uint8_t Flips;
  bool operator==(const FlipDir&) const = default;
};

struct MoveEntry {
  int16_t Col;
  int16_t Row;
  int16_t DirCount;
  FlipDir Dirs[9];  // slots 1..DirCount used
  bool operator==(const MoveEntry&) const = default;
};

struct MoveList {
  int16_t Count;
  MoveEntry Moves[101];  // slots 1..Count used; the others all zero
};

struct Board {
  char Cells[9][9];  // [column][row]; squares are 1..8 x 1..8
  int16_t LastCol;
  int16_t LastRow;
  char ToMove;
  int16_t WhiteCount;
  int16_t BlackCount;
  // Field by field: the padding between the fields is not compared.
  bool operator==(const Board&) const = default;
};

// ---- Game-wide variables ----------------------------------------------------
extern Board CurrentBoard;
extern Board History[101];  // slots 1..100
extern int16_t HistoryPos;
extern int16_t HistoryLast;
extern bool Thinking;
extern std::string WhitePlayer;
extern std::string BlackPlayer;
extern uint8_t BlackCode;
extern uint8_t WhiteCode;
extern char MoverPiece;
extern char OpponentPiece;
// Indexed (column - 1) * 8 + (row - 1); filled by NewBoard. EvaluateBoard and
// the search do not read this array: they read per-column sums of it that
// only NewBoard and ResetGameState rebuild, so a weight written here takes
// effect at the next NewBoard.
extern int16_t SquareWeights[64];

// Puts every variable above back to its start-of-program value (all zero:
// empty strings, False, records of code-0 characters) and the evaluation's
// weight sums in line with the zeroed SquareWeights. The seams and
// EvaluationCount are left as they are.
void ResetGameState();

// ---- Board model and rules --------------------------------------------------
// Whether column col, row row is one of the 64 squares (1..8 each).
constexpr bool OnBoard(int col, int row) {
  return static_cast<unsigned>(col - 1) < 8u && static_cast<unsigned>(row - 1) < 8u;
}

Board NewBoard();
void SwapSides();
MoveList GetMoveList(const Board& b);
Board MakeMove(const Board& b, const MoveEntry& m);
Board PassTurn(const Board& b);

// ---- Evaluation ---------------------------------------------------------------
// The edge automaton: entry 3 * state + square code (0 empty, 1, 2).
extern const int16_t EdgeNext[105];
extern const int16_t EdgeScore[105];

int16_t EvaluateBoard(const Board& b);

// ---- Search and move choosers ---------------------------------------------------
// Only the three choosers are called from outside the engine. MaxValue and
// MinValue are the public entry to one search node, for tests and tools: the
// choosers do not call them but run the engine's own MaxNode/MinNode
// (Search.cpp), which the two wrap, carrying each position's square sets.
void RandomMove(const Board& position, MoveEntry& move);
void ChooseBestMove(const Board& position, int16_t maxDepth, MoveEntry& move);
void ChooseWorstMove(const Board& position, int16_t maxDepth, MoveEntry& move);
int16_t MaxValue(const Board& position, int16_t depth, int16_t maxDepth,
                 int16_t alpha, int16_t beta);
int16_t MinValue(const Board& position, int16_t depth, int16_t maxDepth,
                 int16_t alpha, int16_t beta);

// ---- Seams ------------------------------------------------------------------------
// Receiver of the root choosers' four display notifications.
class SearchDisplay {
 public:
  virtual ~SearchDisplay() = default;
  virtual void ShowThink(int16_t col, int16_t row) = 0;
  virtual void UnShowThink(int16_t col, int16_t row) = 0;
  virtual void ShowBest(int16_t col, int16_t row) = 0;
  virtual void UnShowBest(int16_t col, int16_t row) = 0;
};

// The yield to the window's message loop at the entry of every MinValue.
class Yielder {
 public:
  virtual ~Yielder() = default;
  virtual void Yield() = 0;
};

// Uniform random numbers in [0, 1) for RandomMove.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double Next() = 0;
  // The top 53 bits of a 64-bit random number scaled into [0, 1): every
  // double there is equally likely and 1 is never reached.
  static constexpr double FromBits(uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
  }
};

// nullptr restores the default: notifications and yields that do nothing, and
// a fixed-seed random source.
void SetSearchDisplay(SearchDisplay* display);
void SetYielder(Yielder* yielder);
void SetRandomSource(RandomSource* source);

// Number of positions the search has valued with EvaluateBoard since the
// program started (read by tests and benchmarks).
extern uint64_t EvaluationCount;

}  // namespace modAI
