// Endgame tablebases of up to four men.
#pragma once

#include "board/params.h"

// The tablebases have no answer for the position.
inline constexpr int NoTablebaseScore = 1000000000;

// Set once at start-up: the tablebase files are there to be probed.
extern bool tablebasesPresent;

// The tablebase score of the board position, White's point of view, or NoTablebaseScore.
int ProbeTablebase(Side side, int ply);
