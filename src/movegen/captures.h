// The move lists and the capture generator: captures, queen promotions by a push, en passant.
#pragma once

#include "board/params.h"
#include "movegen/move.h"

// One row per ply (0..MaxPly + 1); slot 0 holds the count, slots 1..n the moves in generation order.
// A side has at most sixteen men (set-up refuses more), so no position has 511 moves of one list.
inline constexpr int MoveListPlies = MaxPly + 2;
inline constexpr int MoveRowSize = 512;

extern Move CaptureList[MoveListPlies][MoveRowSize];
extern Move QuietList[MoveListPlies][MoveRowSize];

void GenerateCaptures(Side side, int ply);
