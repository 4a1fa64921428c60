// Position keys: the random key tables and the keys computed from scratch.
#pragma once

#include "board/params.h"

// Piece kind index of a man: 2 * (type - 1), plus 1 for Black (white pawn 0 .. black king 11).
inline constexpr int KindIndex(int pieceCode) { return pieceCode > 0 ? 2 * (pieceCode - 1) : 2 * (-pieceCode - 1) + 1; }

extern std::uint64_t PieceKeys[12][64];
extern std::uint64_t EpKeys[64];
extern std::uint32_t PawnKeysWhite[64], PawnKeysBlack[64];
extern std::uint64_t SideKey;

// Fills the key tables from the pseudo-random generator, which must be seeded first.
void InitKeys();
std::uint64_t Random64();
std::uint32_t Random32();

// Key of the men on the board, with the given side to move and en-passant square (0 = none).
std::uint64_t ComputeHashKey(Side side, Square epSquare);
std::uint32_t ComputePawnKey();
