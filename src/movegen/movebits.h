// Side-relative helpers shared by the move generators.
#pragma once

#include "board/bitboards.h"
#include "board/init.h"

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

// The kind (1..5) of the man of side S standing on a square known to hold one.
template <Side S>
inline Move KindOn(Square s) {
    const Bitboard bit = SquareBit[s];
    if (Pawns<S>() & bit) return 1;
    if (Knights<S>() & bit) return 2;
    if (Bishops<S>() & bit) return 3;
    if (Rooks<S>() & bit) return 4;
    if (Queens<S>() & bit) return 5;
    return 6;
}

inline constexpr Move MoveWord(int from, int to, int kind) {
    return static_cast<Move>(from) | static_cast<Move>(to) << 8 | static_cast<Move>(kind) << 16;
}
