// A board consistency check shared by the unit tests and the fuzz targets.
#include "boardcheck.h"

#include "board/attacks.h"
#include "board/bitboards.h"
#include "board/init.h"
#include "board/preeval.h"
#include "control/fen.h"
#include "search/hash.h"

// Rebuilds everything the engine updates step by step from the twelve piece sets and names each
// part that differs; an empty string means they agree. side must be the side to move at ply,
// because the hash key depends on it.
std::string BoardFaults(int ply, Side side) {
    std::string faults;
    // White and black alternate, so an odd index below means a black set.
    const Bitboard sets[12] = {WhitePawns, BlackPawns, WhiteKnights, BlackKnights, WhiteBishops, BlackBishops,
                               WhiteRooks, BlackRooks, WhiteQueens,  BlackQueens,  WhiteKing,    BlackKing};
    Bitboard seen = 0, white = 0, black = 0;
    for (int k = 0; k < 12; k++) {
        if (seen & sets[k]) faults += "piece sets overlap; ";
        seen |= sets[k];
        (k % 2 ? black : white) |= sets[k];
    }
    if (white != WhitePieces) faults += "WhitePieces; ";
    if (black != BlackPieces) faults += "BlackPieces; ";
    if (Occupied != (white | black)) faults += "Occupied; ";
    if (WhiteRooksQueens != (WhiteRooks | WhiteQueens) || BlackRooksQueens != (BlackRooks | BlackQueens))
        faults += "rook unions; ";
    if (WhiteBishopsQueens != (WhiteBishops | WhiteQueens) || BlackBishopsQueens != (BlackBishops | BlackQueens))
        faults += "bishop unions; ";
    Bitboard rot90 = 0, rotA1H8 = 0, rotA8H1 = 0;
    // set &= set - 1 drops the lowest man, so each occupied square is visited once. The rotated
    // sets are judged against Occupied, so an error there can be reported here as well.
    for (Bitboard set = Occupied; set; set &= set - 1) {
        rot90 |= SquareBitRot90[LowestBit(set)];
        rotA1H8 |= SquareBitRotA1H8[LowestBit(set)];
        rotA8H1 |= SquareBitRotA8H1[LowestBit(set)];
    }
    if (rot90 != OccupiedRot90 || rotA1H8 != OccupiedRotA1H8 || rotA8H1 != OccupiedRotA8H1) faults += "rotated sets; ";
    const PlyState& row = plyState[ply];
    // The count is tested first, so LowestBit is not asked about an empty king set.
    if (PopCount(WhiteKing) != 1 || row.kingSquare[White] != LowestBit(WhiteKing)) faults += "white king square; ";
    if (PopCount(BlackKing) != 1 || row.kingSquare[Black] != LowestBit(BlackKing)) faults += "black king square; ";
    if (row.materialBalance != ComputeMaterialBalance()) faults += "materialBalance; ";
    if (row.pieceUnits[White] != CountPieceUnits(White) || row.pieceUnits[Black] != CountPieceUnits(Black))
        faults += "pieceUnits; ";
    if (row.hashKey != ComputeHashKey(side, row.epSquare)) faults += "hashKey; ";
    if (row.pawnKey != ComputePawnKey()) faults += "pawnKey; ";
    return faults;
}

// Copies the bitboards only. The keys, king squares, castling rights and the rest of plyState are
// not part of a snapshot, so BoardFaults has to cover those.
BoardSnapshot BoardSnapshot::Take() {
    return {{WhitePawns,  BlackPawns,    WhiteKnights,     BlackKnights,     WhiteBishops,       BlackBishops,
             WhiteRooks,  BlackRooks,    WhiteQueens,      BlackQueens,      WhiteKing,          BlackKing,
             WhitePieces, BlackPieces,   WhiteRooksQueens, BlackRooksQueens, WhiteBishopsQueens, BlackBishopsQueens,
             Occupied,    OccupiedRot90, OccupiedRotA1H8,  OccupiedRotA8H1}};
}

// Castling rights stand only with the king and the rook on their home squares.
static bool RightsSupported(int rights) {
    const bool whiteKingHome = WhiteKing & SquareBit[4], blackKingHome = BlackKing & SquareBit[60];
    // The bits 1, 2, 4 and 8 go with the rooks on h1, a1, h8 and a8. A bit that is not set asks
    // for nothing, so rights of 0 are supported on any board.
    return (!(rights & 1) || (whiteKingHome && (WhiteRooks & SquareBit[7]))) &&
           (!(rights & 2) || (whiteKingHome && (WhiteRooks & SquareBit[0]))) &&
           (!(rights & 4) || (blackKingHome && (BlackRooks & SquareBit[63]))) &&
           (!(rights & 8) || (blackKingHome && (BlackRooks & SquareBit[56])));
}

// An en-passant square lies empty behind an enemy pawn on the square of its double step.
static bool EpSquareSupported(Square ep, Side side) {
    // 0 stands for no en-passant square; a1 can never be one, so the value is free for that.
    if (ep == 0) return true;
    if (ep < 0 || ep >= 64) return false;
    // With white to move and ep on d6 (43) the black pawn must stand on d5 (35); with black to
    // move and ep on e3 (20), the white pawn on e4 (28).
    const Square pawn = side == White ? ep - 8 : ep + 8;
    const Bitboard enemyPawns = side == White ? BlackPawns : WhitePawns;
    // The rank test comes first and guards the last lookup: for ep = 3 with white to move, pawn
    // would be -5, but rank 1 is not 6 and the rest is skipped.
    return RankOf[ep] == (side == White ? 6 : 3) && !(Occupied & SquareBit[ep]) && (enemyPawns & SquareBit[pawn]);
}

// Goes from the basic to the dependent: it returns at the first broken stage, since the later
// tests read the sets and king squares the earlier ones have confirmed. The last three faults are
// independent and are collected together.
std::string GamePositionFaults() {
    std::string faults = BoardFaults(1, sideToMove);
    if (!faults.empty()) return faults;
    if (sideToMove != White && sideToMove != Black) return "side to move; ";
    if (const char* refusal = BoardRefusal(sideToMove)) return std::string("refused: ") + refusal + "; ";
    const PlyState& row = plyState[1];
    // 1 - sideToMove is the opponent only for the two valid sides, hence the test above. The cast
    // lets any nonzero inCheck count as check.
    if (static_cast<bool>(row.inCheck) != IsAttacked(1 - sideToMove, row.kingSquare[sideToMove])) faults += "inCheck; ";
    if (!RightsSupported(row.castleRights)) faults += "castleRights; ";
    if (!EpSquareSupported(row.epSquare, sideToMove)) faults += "epSquare; ";
    return faults;
}
