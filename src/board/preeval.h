// Material summary of the position: non-pawn units and balance.
#pragma once

#include "board/params.h"

// Knight 3, bishop 3, rook 5, queen 9.
int CountPieceUnits(Side side);

// White minus Black: pawn 100, knight 400, bishop 400, rook 600, queen 1200.
int ComputeMaterialBalance();
