// The move lists and the capture generator: captures, queen promotions by a push, en passant.
#pragma once

#include "board/params.h"

// Move-word fields.
inline constexpr int FromSquare(Move move) { return move & 255; }
inline constexpr int ToSquare(Move move) { return (move >> 8) & 255; }
inline constexpr int MovingKind(Move move) { return (move >> 16) & 15; }
inline constexpr int CapturedKind(Move move) { return (move >> 20) & 15; }
inline constexpr int PromotionKind(Move move) { return (move >> 24) & 15; }

// One row per ply (0..50); slot 0 holds the count, slots 1..n the moves in generation order.
// A side has at most sixteen men (set-up refuses more), so no position has 511 moves of one list.
inline constexpr int MoveListPlies = 51;
inline constexpr int MoveRowSize = 512;

extern Move CaptureList[MoveListPlies][MoveRowSize];
extern Move QuietList[MoveListPlies][MoveRowSize];

void GenerateCaptures(Side side, int ply);
