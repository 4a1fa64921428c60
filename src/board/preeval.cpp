// Material summary of the position: non-pawn units and balance.
#include "board/preeval.h"

#include "board/bitboards.h"

// The piece sets of a side by kind, pawn to king.
static const Bitboard* const SetsOf[2][7] = {
    {nullptr, &WhitePawns, &WhiteKnights, &WhiteBishops, &WhiteRooks, &WhiteQueens, &WhiteKing},
    {nullptr, &BlackPawns, &BlackKnights, &BlackBishops, &BlackRooks, &BlackQueens, &BlackKing}};

int CountPieceUnits(Side side) {
    int units = 0;
    for (int kind = KnightType; kind <= QueenType; kind++) units += PieceUnitsOf[kind] * PopCount(*SetsOf[side][kind]);
    return units;
}

int ComputeMaterialBalance() {
    int balance = 0;
    for (int kind = PawnType; kind <= QueenType; kind++)
        balance += MaterialValue[kind] * (PopCount(*SetsOf[White][kind]) - PopCount(*SetsOf[Black][kind]));
    return balance;
}
