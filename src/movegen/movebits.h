// Side-relative helpers shared by the move generators.
#pragma once

#include "board/bitboards.h"
#include "board/init.h"
#include "movegen/captures.h"

// The set moved n ranks toward the side's promotion rank.
template <Side S>
inline Bitboard Forward(Bitboard set, int n) {
    if constexpr (S == White) return set << n;
    else return set >> n;
}

// The from-square of a pawn that reached to by moving n ranks-worth of squares forward.
template <Side S>
inline int Behind(int to, int n) {
    if constexpr (S == White) return to - n;
    else return to + n;
}

// The kind of the man of side S standing on a square known to hold one.
template <Side S>
inline Move KindOn(Square s) {
    const Bitboard bit = SquareBit[s];
    if (Pawns<S>() & bit) return PawnType;
    if (Knights<S>() & bit) return KnightType;
    if (Bishops<S>() & bit) return BishopType;
    if (Rooks<S>() & bit) return RookType;
    if (Queens<S>() & bit) return QueenType;
    return KingType;
}
