// The staged move picker: one move at a time, the likeliest cut-off moves first.
#pragma once

#include "board/params.h"
#include "board/score.h"
#include "movegen/captures.h"
#include "search/see.h"

// A capture that loses material by static exchange: tried only after every quiet move.
inline constexpr int LosingCapture = -MateScore;

// Ordering score of each slot of CaptureList row ply.
extern int CaptureScore[MoveListPlies][MoveRowSize];

// Orders a move list (its count in slot 0) by the scores of its slots, highest first; equal scores keep
// their order. The root list and every capture list are ordered by it.
void SortByScore(Move* list, int* score);

// 8 x the captured man + 8 x the promotion piece - the moving man, in exchange values.
inline int CaptureOrder(Move move) {
    return 8 * PieceValue[6 + CapturedKind(move)] + 8 * PieceValue[6 + PromotionKind(move)] -
           PieceValue[6 + MovingKind(move)];
}

// The stage both pickers start from: the caller sets pickStage to it, and hashMove (0 for none), before
// the first call.
inline constexpr int PickStart = 0;

// The next pseudo-legal move out of check at ply, 0 when none is left.
Move NextMove(Side side, int ply);

// The next evasion at ply, 0 when none is left. After the first call the count of CaptureList row ply is
// the number of evasions.
Move NextEvasion(Side side, int ply);
