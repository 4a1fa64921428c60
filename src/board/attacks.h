// Which men attack which squares: rotated-bitboard slider lookups and the attack tests.
#pragma once

#include "board/init.h"

// Toggles one square in the occupancy and its three rotated copies.
inline void ToggleOccupied(Square s) {
    Occupied ^= SquareBit[s];
    OccupiedRot90 ^= SquareBitRot90[s];
    OccupiedRotA1H8 ^= SquareBitRotA1H8[s];
    OccupiedRotA8H1 ^= SquareBitRotA8H1[s];
}

// Toggles two squares at once: a man moving from one to the other.
inline void ToggleOccupied(Square a, Square b) {
    Occupied ^= SquareBit[a] | SquareBit[b];
    OccupiedRot90 ^= SquareBitRot90[a] | SquareBitRot90[b];
    OccupiedRotA1H8 ^= SquareBitRotA1H8[a] | SquareBitRotA1H8[b];
    OccupiedRotA8H1 ^= SquareBitRotA8H1[a] | SquareBitRotA8H1[b];
}

inline Bitboard GetRankAttacks(Square s) { return RankAttacks[s][(Occupied >> RankInnerShift[s]) & 63]; }
inline Bitboard GetFileAttacks(Square s) { return FileAttacks[s][(OccupiedRot90 >> FileInnerShift[s]) & 63]; }
inline Bitboard GetRookAttacks(Square s) { return GetRankAttacks(s) | GetFileAttacks(s); }

// A diagonal shorter than eight squares takes fewer than six bits of the code; the squares of the next
// diagonals in the packed layout fill the rest, and the tables give the same attacks whatever they hold.
inline Bitboard GetDiagA8H1Attacks(Square s) {
    return DiagA8H1Attacks[s][(OccupiedRotA8H1 >> DiagA8H1InnerShift[s]) & 63];
}
inline Bitboard GetDiagA1H8Attacks(Square s) {
    return DiagA1H8Attacks[s][(OccupiedRotA1H8 >> DiagA1H8InnerShift[s]) & 63];
}
inline Bitboard GetBishopAttacks(Square s) { return GetDiagA8H1Attacks(s) | GetDiagA1H8Attacks(s); }

// What a knight, bishop, rook or queen on s attacks.
inline Bitboard PieceAttacks(int kind, Square s) {
    switch (kind) {
    case KnightType: return KnightAttacks[s];
    case BishopType: return GetBishopAttacks(s);
    case RookType: return GetRookAttacks(s);
    default: return GetRookAttacks(s) | GetBishopAttacks(s);
    }
}

// What a knight, bishop, rook or queen on s would attack on an empty board: a man with no target here
// reaches none, and its lookup can be skipped.
inline Bitboard EmptyBoardAttacks(int kind, Square s) {
    switch (kind) {
    case KnightType: return KnightAttacks[s];
    case BishopType: return BishopLines[s];
    case RookType: return RookLines[s];
    default: return RookLines[s] | BishopLines[s];
    }
}

// The steps of Direction: +-1 along a file, +-10 along a rank, +-11 along an a1-h8 diagonal and +-9 along
// an a8-h1 one; 0 for squares on no common line.
inline bool StraightDirection(int d) { return d == 1 || d == -1 || d == 10 || d == -10; }

// What a slider on s attacks along the line of direction d (not 0).
inline Bitboard LineAttacks(Square s, int d) {
    switch (d) {
    case 1:
    case -1: return GetFileAttacks(s);
    case 10:
    case -10: return GetRankAttacks(s);
    case 11:
    case -11: return GetDiagA1H8Attacks(s);
    default: return GetDiagA8H1Attacks(s);
    }
}

// Every man of either colour that attacks s.
inline Bitboard AttackersOf(Square s) {
    return (GetBishopAttacks(s) & (WhiteBishopsQueens | BlackBishopsQueens)) | (BlackPawnAttackers[s] & BlackPawns) |
           (WhitePawnAttackers[s] & WhitePawns) | (KnightAttacks[s] & (WhiteKnights | BlackKnights)) |
           (GetRookAttacks(s) & (WhiteRooksQueens | BlackRooksQueens)) | (KingAttacks[s] & (WhiteKing | BlackKing));
}

// Whether side S attacks s; sliders first, each behind a cheap line filter.
template <Side S>
inline bool AttackedBy(Square s) {
    if ((BishopLines[s] & BishopsQueens<S>()) && (GetBishopAttacks(s) & BishopsQueens<S>())) return true;
    if ((RookLines[s] & RooksQueens<S>()) && (GetRookAttacks(s) & RooksQueens<S>())) return true;
    if (PawnAttackers<S>(s) & Pawns<S>()) return true;
    if (KnightAttacks[s] & Knights<S>()) return true;
    return KingAttacks[s] & King<S>();
}

inline bool AttackedByWhite(Square s) { return AttackedBy<White>(s); }
inline bool AttackedByBlack(Square s) { return AttackedBy<Black>(s); }
inline bool IsAttacked(Side side, Square s) { return side == White ? AttackedByWhite(s) : AttackedByBlack(s); }
