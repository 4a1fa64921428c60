// Pseudo-legal quiet moves: non-captures, pushes, under-promotions and castling.
#pragma once

#include "board/params.h"

void GenerateQuiet(Side side, int ply);
