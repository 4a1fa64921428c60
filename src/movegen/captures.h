// The move lists and the capture generator: captures, queen promotions by a push, en passant.
#pragma once

#include "board/params.h"

// Move-word fields: from-square, to-square, moving kind, captured kind, promotion kind, then the flags.
inline constexpr Move MoveWord(int from, int to, int kind) {
    return static_cast<Move>(from) | static_cast<Move>(to) << 8 | static_cast<Move>(kind) << 16;
}
inline constexpr Move CapturedField(int kind) { return static_cast<Move>(kind) << 20; }
inline constexpr Move PromotionField(int kind) { return static_cast<Move>(kind) << 24; }

inline constexpr int FromSquare(Move move) { return move & 255; }
inline constexpr int ToSquare(Move move) { return (move >> 8) & 255; }
inline constexpr int MovingKind(Move move) { return (move >> 16) & 15; }
inline constexpr int CapturedKind(Move move) { return (move >> 20) & 15; }
inline constexpr int PromotionKind(Move move) { return (move >> 24) & 15; }

// One row per ply (0..MaxPly + 1); slot 0 holds the count, slots 1..n the moves in generation order.
// A side has at most sixteen men (set-up refuses more), so no position has 511 moves of one list.
inline constexpr int MoveListPlies = MaxPly + 2;
inline constexpr int MoveRowSize = 512;

extern Move CaptureList[MoveListPlies][MoveRowSize];
extern Move QuietList[MoveListPlies][MoveRowSize];

void GenerateCaptures(Side side, int ply);
