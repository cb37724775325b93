// The game-wide variables. All start at zero: empty strings, False, records
// of code-0 characters.
#include "EngineInternal.h"

namespace modAI {

Board CurrentBoard{};
Board History[101]{};
int16_t HistoryPos = 0;
int16_t HistoryLast = 0;
bool Thinking = false;
std::string WhitePlayer;
std::string BlackPlayer;
uint8_t BlackCode = 0;
uint8_t WhiteCode = 0;
char MoverPiece = '\0';
char OpponentPiece = '\0';
int16_t SquareWeights[64]{};

uint64_t EvaluationCount = 0;

// Every variable above is put back here too.
void ResetGameState() {
  CurrentBoard = Board{};
  for (Board& b : History) b = Board{};
  HistoryPos = 0;
  HistoryLast = 0;
  Thinking = false;
  WhitePlayer.clear();
  BlackPlayer.clear();
  BlackCode = 0;
  WhiteCode = 0;
  MoverPiece = '\0';
  OpponentPiece = '\0';
  for (int16_t& w : SquareWeights) w = 0;
  RebuildWeightSums();
}

}  // namespace modAI
