// Bit primitives over the 64-bit square sets, and the man standing on a square.
#pragma once

#include <bit>

#include "board/params.h"

inline int PopCount(Bitboard set) { return std::popcount(set); }

// Non-empty set only.
inline Square LowestBit(Bitboard set) { return std::countr_zero(set); }

// Non-empty word only.
inline int LowestBit32(std::uint32_t word) { return std::countr_zero(word); }

// Non-empty set only.
inline Square HighestBit(Bitboard set) { return std::bit_width(set) - 1; }

// Squares of 64 and above add nothing.
inline void SetBit(Bitboard& set, int square) {
    if (square >= 0 && square < 64) set |= Bitboard{1} << square;
}

// The piece code on the square: pawn 1 .. king 6, negative for Black, 0 when empty.
inline int PieceOn(Square square) {
    const Bitboard bit = Bitboard{1} << square;
    if (!(Occupied & bit)) return 0;
    if (WhitePawns & bit) return PawnType;
    if (BlackPawns & bit) return -PawnType;
    if (WhiteKnights & bit) return KnightType;
    if (WhiteBishops & bit) return BishopType;
    if (WhiteRooks & bit) return RookType;
    if (BlackKnights & bit) return -KnightType;
    if (BlackBishops & bit) return -BishopType;
    if (BlackRooks & bit) return -RookType;
    if (WhiteQueens & bit) return QueenType;
    if (WhiteKing & bit) return KingType;
    if (BlackQueens & bit) return -QueenType;
    if (BlackKing & bit) return -KingType;
    return 0;
}
