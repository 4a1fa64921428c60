// Iterative deepening: the search entry for the game position.
#pragma once

#include "board/params.h"

extern bool mateFound;  // the chosen move mates at once
extern int lastScore;   // score of the last completed iteration, 0 until one completes

// The state every search starts from: node counts, the stop flag, the history, the window and the scores.
// Reads clockCheckInterval.
void ResetSearchState();

// The move to play for sideToMove under the current time budget and depth limit, 0 when there is none.
Move Think();
