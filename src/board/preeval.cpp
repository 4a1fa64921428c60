// Material summary of the position: non-pawn units, balance, insufficient material.
#include "board/preeval.h"

#include "board/bitboards.h"

int CountPieceUnits(Side side) {
    if (side == White)
        return 3 * (PopCount(WhiteKnights) + PopCount(WhiteBishops)) + 5 * PopCount(WhiteRooks) + 9 * PopCount(WhiteQueens);
    return 3 * (PopCount(BlackKnights) + PopCount(BlackBishops)) + 5 * PopCount(BlackRooks) + 9 * PopCount(BlackQueens);
}

int ComputeMaterialBalance() {
    return 100 * (PopCount(WhitePawns) - PopCount(BlackPawns)) + 400 * (PopCount(WhiteKnights) - PopCount(BlackKnights)) +
           400 * (PopCount(WhiteBishops) - PopCount(BlackBishops)) + 600 * (PopCount(WhiteRooks) - PopCount(BlackRooks)) +
           1200 * (PopCount(WhiteQueens) - PopCount(BlackQueens));
}

bool InsufficientMaterial(int ply) {
    return !(WhitePawns | BlackPawns) && plyState[ply].pieceUnits[White] <= 3 && plyState[ply].pieceUnits[Black] <= 3;
}
