// Side-relative helpers shared by the move generators.
#pragma once

#include "board/attacks.h"
#include "board/bitboards.h"
#include "board/diagram.h"
#include "board/init.h"
#include "movegen/move.h"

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

// The rank side S's pawns promote on.
template <Side S>
inline constexpr Bitboard LastRank = S == White ? 0xFF00000000000000ull : 0xFFull;

// The steps of side S's pawn captures toward the a-file and toward the h-file.
template <Side S>
inline constexpr int TowardA = S == White ? 7 : 9;
template <Side S>
inline constexpr int TowardH = S == White ? 9 : 7;

// The squares side S's pawns attack toward the a-file, toward the h-file, and both.
template <Side S>
inline Bitboard PawnAttacksTowardA() {
    return Forward<S>(Pawns<S>() & NotFileA, TowardA<S>);
}
template <Side S>
inline Bitboard PawnAttacksTowardH() {
    return Forward<S>(Pawns<S>() & NotFileH, TowardH<S>);
}
template <Side S>
inline Bitboard PawnAttacks() {
    return PawnAttacksTowardA<S>() | PawnAttacksTowardH<S>();
}

// Castling on the short (h-file) or the long side as far as the board allows it before the king
// moves: the right, an empty path, the rook at home, and neither the king's square nor the one it
// passes attacked. Whether the king's last square is attacked is the legality test's.
template <Side S>
inline bool CastlingAllowed(bool shortSide, int rights) {
    constexpr Side Them = 1 - S;
    constexpr Square Home = S == White ? WhiteKingHome : BlackKingHome;
    const int right =
        S == White ? (shortSide ? WhiteShortRight : WhiteLongRight) : (shortSide ? BlackShortRight : BlackLongRight);
    const Bitboard path =
        S == White ? (shortSide ? WhiteShortPath : WhiteLongPath) : (shortSide ? BlackShortPath : BlackLongPath);
    const Square rookHome = S == White ? (shortSide ? WhiteShortRookHome : WhiteLongRookHome)
                                       : (shortSide ? BlackShortRookHome : BlackLongRookHome);
    const Square passed = shortSide ? Home + 1 : Home - 1;
    return (rights & right) && !(Occupied & path) && (Rooks<S>() & SquareBit[rookHome]) && !AttackedBy<Them>(Home) &&
           !AttackedBy<Them>(passed);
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

// The move of side S's man of the kind from one square to another, marked as a capture of the enemy man
// standing there, if any.
template <Side S>
inline Move MoveTo(Square from, Square to, int kind) {
    constexpr Side Them = 1 - S;
    const Move word = MoveWord(from, to, kind);
    return Pieces<Them>() & SquareBit[to] ? word | CaptureFlag | CapturedField(KindOn<Them>(to)) : word;
}

// Adds to the list the moves of side S's man on from to each of the targets.
template <Side S>
inline void AddMovesTo(Move* list, int& n, Square from, Bitboard targets, int kind) {
    for (; targets; targets &= targets - 1) list[++n] = MoveTo<S>(from, LowestBit(targets), kind);
}
