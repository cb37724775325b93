#pragma once
// Checks of a finished game as the main window recorded it in History.

#include <gtest/gtest.h>

#include <string>

#include "modAI.h"

namespace soak_test {

// The position as rows of text, row 1 first, for failure messages.
std::string Picture(const modAI::Board& b);

// Cells 1..8 x 1..8, the two counts, ToMove, LastCol and LastRow all equal.
::testing::AssertionResult SamePosition(const modAI::Board& expected,
                                        const modAI::Board& actual);

// WhiteCount and BlackCount equal the discs on the squares.
::testing::AssertionResult CountsMatchSquares(const modAI::Board& b);

// The engine's legal squares for the side to move are those of the plain
// rules (a disc bracketing a run of the other side in a line).
::testing::AssertionResult MoveListFollowsTheRules(const modAI::Board& b);

// `after` is `before` with one legal move played (MakeMove of an entry of
// GetMoveList, with LastCol/LastRow naming it) or, only when the side to move
// has none, passed (PassTurn).
::testing::AssertionResult OneMoveOrPass(const modAI::Board& before, const modAI::Board& after);

// Neither side has a legal move.
bool GameOver(const modAI::Board& b);

// Checks History[1..HistoryLast] as one whole game that began with `firstMover`
// to move from the starting position and ended when neither side could move.
void CheckHistoryIsOneGame(char firstMover);

}  // namespace soak_test
