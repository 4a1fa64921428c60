// The static evaluation: material, phase, the blend of the middlegame and endgame sums, the lazy
// exits, the pawnless endings and the draw scales.
#pragma once

#include "board/params.h"

// The position in PlyState row ply with side to move, scored for the side to move. alpha and beta are
// the caller's window: at a null window far outside it the evaluation may stop early.
int Evaluate(Side side, int ply, int alpha, int beta);
