// Draw scaling: how far the evaluation trusts an advantage in endings that are hard to win.
#pragma once

#include "board/params.h"

// Lowers drawScaleWhite and drawScaleBlack (64ths, both 64 on entry) by the material and the
// placement of pawns and kings. side is the side to move.
void ComputeDrawScale(Side side, int ply);

// Whether king and lone pawn hold out against the lone enemy rook: the race of the rook side's king
// to the promotion square. side is the side to move.
bool LonePawnHoldsRookWhite(Side side);
bool LonePawnHoldsRookBlack(Side side);
