// Check evasions and the pin test.
#pragma once

#include "board/params.h"

// Fills CaptureList row ply with the evasions of side's king; returns how many of them capture.
int GenerateEvasions(Side side, int ply);

// Whether square stands on a line between side's king on kingSquare and an enemy slider of that line,
// with nothing else in between. What stands on square itself is not looked at.
bool IsPinned(Side side, Square kingSquare, Square square);
