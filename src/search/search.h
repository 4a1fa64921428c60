// The alpha-beta search below the root, and the small tests that serve it.
#pragma once

#include <cstdint>

#include "board/params.h"

// Search-wide state, set up by the root (Think) before every search.
extern bool searchAborted;             // the time ran out: every level unwinds at once
extern std::uint32_t tablebaseHits;    // tablebase results used
extern std::int64_t searchStartTime;   // milliseconds on the monotonic clock
extern std::int64_t lastClockReading;  // milliseconds, the latest clock reading of the search
extern std::int64_t lastTimeCheck;     // milliseconds, the latest reading that tested the budget

// Reads the clock into lastClockReading: the centiseconds since searchStartTime.
std::int64_t ElapsedCentiseconds();

// The principal-variation search of the position at ply (2 or more) with depth plies to go.
// allowNull is false right after a null move and in re-searches that must not try one.
int Search(Side side, int alpha, int beta, int ply, int depth, bool allowNull);

// A pawn move to a square no enemy pawn can stop or take on its way.
bool PassedPawnMove(Side side, int kind, Square to);

// A pawn arriving on to in the enemy half as a passed pawn with nothing in front of it.
bool PassedPawnAdvance(Side side, Square to);
