// Make and unmake for one side, for the callers that loop over many moves of a known side (perft):
// there the whole make is compiled into the loop. Everyone else calls MakeMove and UnmakeMove.
#pragma once

#include "board/attacks.h"
#include "movegen/captures.h"
#include "movegen/make.h"

// Which kinds slide along diagonals and which along ranks and files, as masks by kind.
inline constexpr Bitboard DiagonalSliderMask[7] = {0, 0, 0, ~Bitboard{0}, 0, ~Bitboard{0}, 0};
inline constexpr Bitboard StraightSliderMask[7] = {0, 0, 0, 0, ~Bitboard{0}, ~Bitboard{0}, 0};

// Toggles a man of the given kind on the squares of mask in its piece set and slider unions.
template <Side S>
inline void TogglePiece(int kind, Bitboard mask) {
    *PieceSets[KindRow(S, kind)] ^= mask;
    BishopsQueens<S>() ^= mask & DiagonalSliderMask[kind];
    RooksQueens<S>() ^= mask & StraightSliderMask[kind];
}

// A man of side S appears on or leaves square s: piece set, colour set and occupancies.
template <Side S>
inline void ToggleMan(int kind, Square s) {
    TogglePiece<S>(kind, SquareBit[s]);
    Pieces<S>() ^= SquareBit[s];
    ToggleOccupied(s);
}

// The mover leaves from for to in its colour set and the occupancies; its piece set is the caller's.
// When it takes the man on to, that square stays occupied and only from changes there.
template <Side S>
inline void ShiftMan(int from, int to, bool takes) {
    Pieces<S>() ^= SquareBit[from] | SquareBit[to];
    if (takes) ToggleOccupied(from);
    else ToggleOccupied(from, to);
}

// The rook's squares of a castling king move: h-side when the king goes right, a-side otherwise.
inline void CastlingRook(int from, int to, int& rookFrom, int& rookTo) {
    rookFrom = to > from ? from + 3 : from - 4;
    rookTo = to > from ? from + 1 : from - 1;
}

// What a move changes beyond the bitboards: the keys, the material balance and the piece units.
struct MoveSums {
    std::uint64_t key;
    std::uint32_t pawnKey;
    int material;
    int units[2];
};

template <Side S>
inline const std::uint32_t* PawnKeysOf() {
    return S == White ? PawnKeysWhite : PawnKeysBlack;
}

// A knight, bishop, rook, queen or king move; a king's castling brings its rook along.
template <Side S>
inline void MakePieceMove(Move move, int kind, int from, int to, PlyState& nxt, MoveSums& sums) {
    const int own = KindIndex(Sign<S> * kind);
    TogglePiece<S>(kind, SquareBit[from] | SquareBit[to]);
    sums.key ^= PieceKeys[own][from] ^ PieceKeys[own][to];
    if (kind != KingType) return;
    nxt.kingSquare[S] = to;
    if (!(move & CastleFlag)) return;
    int rookFrom, rookTo;
    CastlingRook(from, to, rookFrom, rookTo);
    ToggleMan<S>(RookType, rookFrom);
    ToggleMan<S>(RookType, rookTo);
    const int rook = KindIndex(Sign<S> * RookType);
    sums.key ^= PieceKeys[rook][rookFrom] ^ PieceKeys[rook][rookTo];
}

// The pawn on to becomes the promoted piece.
template <Side S>
inline void MakePromotion(int promoted, int to, MoveSums& sums) {
    TogglePiece<S>(promoted, SquareBit[to]);
    sums.key ^= PieceKeys[KindIndex(Sign<S> * promoted)][to];
    sums.material += Sign<S> * (MaterialValue[promoted] - MaterialValue[PawnType]);
    sums.units[S] += PieceUnitsOf[promoted];
}

// The man of kind taken on square leaves its piece set and colour set; the occupancies are the caller's.
template <Side S>
inline void MakeCapture(int taken, int square, MoveSums& sums) {
    constexpr Side Them = 1 - S;
    TogglePiece<Them>(taken, SquareBit[square]);
    Pieces<Them>() ^= SquareBit[square];
    sums.key ^= PieceKeys[KindRow(Them, taken)][square];
    if (taken == PawnType) sums.pawnKey ^= PawnKeysOf<Them>()[square];
    sums.material += Sign<S> * MaterialValue[taken];
    sums.units[Them] -= PieceUnitsOf[taken];
}

// A pawn move: a push, a double push that opens an en-passant square, en passant or a promotion.
template <Side S>
inline void MakePawnMove(Move move, bool enPassant, int from, int to, PlyState& nxt, MoveSums& sums, int ply) {
    const int own = KindIndex(Sign<S> * PawnType);
    fiftyCount[ply] = 0;
    Pawns<S>() ^= SquareBit[from];
    sums.key ^= PieceKeys[own][from];
    sums.pawnKey ^= PawnKeysOf<S>()[from];
    if (enPassant) {
        MakeCapture<S>(PawnType, to - Up<S>, sums);
        ToggleOccupied(to - Up<S>);
    }
    if (move & PromotionFlag) {
        MakePromotion<S>(PromotionKind(move), to, sums);
        return;
    }
    Pawns<S>() ^= SquareBit[to];
    sums.key ^= PieceKeys[own][to];
    sums.pawnKey ^= PawnKeysOf<S>()[to];
    if (to - from == 2 * Up<S>) {
        nxt.epSquare = (from + to) / 2;
        sums.key ^= EpKeys[nxt.epSquare];
    }
}

template <Side S>
inline bool MakeMoveOf(Move move, int ply) {
    constexpr Side Them = 1 - S;
    const PlyState& cur = plyState[ply];
    PlyState& nxt = plyState[ply + 1];
    nodeCount++;
    nodesToCheck--;
    fiftyCount[ply] = fiftyCount[ply - 1] + 1;

    MoveSums sums{cur.hashKey, cur.pawnKey, cur.materialBalance, {cur.pieceUnits[0], cur.pieceUnits[1]}};
    if (cur.epSquare) sums.key ^= EpKeys[cur.epSquare];
    nxt.epSquare = 0;
    nxt.kingSquare[0] = cur.kingSquare[0];
    nxt.kingSquare[1] = cur.kingSquare[1];
    const int kind = MovingKind(move), from = FromSquare(move), to = ToSquare(move);
    // A king or rook leaving home, or a rook taken on its corner, gives up the right.
    nxt.castleRights = cur.castleRights & CastleMask[from] & CastleMask[to];

    const bool enPassant = kind == PawnType && (move & CaptureFlag) && (move & EnPassantFlag);
    const bool takesOnTo = (move & CaptureFlag) && !enPassant;
    if (takesOnTo) {
        fiftyCount[ply] = 0;
        MakeCapture<S>(CapturedKind(move), to, sums);
    }
    ShiftMan<S>(from, to, takesOnTo);
    if (kind == PawnType) MakePawnMove<S>(move, enPassant, from, to, nxt, sums, ply);
    else MakePieceMove<S>(move, kind, from, to, nxt, sums);

    nxt.materialBalance = sums.material;
    nxt.pieceUnits[0] = sums.units[0];
    nxt.pieceUnits[1] = sums.units[1];
    nxt.pawnKey = sums.pawnKey;
    nxt.hashKey = sums.key ^ SideKey;
    return !AttackedBy<Them>(nxt.kingSquare[S]);
}

template <Side S>
inline void UnmakeMoveOf(Move move) {
    constexpr Side Them = 1 - S;
    const int kind = MovingKind(move), from = FromSquare(move), to = ToSquare(move);
    const bool takesOnTo = (move & (CaptureFlag | EnPassantFlag)) == CaptureFlag;
    ShiftMan<S>(from, to, takesOnTo);
    if (kind == PawnType) {
        Pawns<S>() ^= SquareBit[from];
        if (move & PromotionFlag) TogglePiece<S>(PromotionKind(move), SquareBit[to]);
        else Pawns<S>() ^= SquareBit[to];
        if (move & EnPassantFlag) {
            ToggleMan<Them>(PawnType, to - Up<S>);
            return;
        }
    } else {
        TogglePiece<S>(kind, SquareBit[from] | SquareBit[to]);
        if (move & CastleFlag) {
            int rookFrom, rookTo;
            CastlingRook(from, to, rookFrom, rookTo);
            ToggleMan<S>(RookType, rookFrom);
            ToggleMan<S>(RookType, rookTo);
        }
    }
    if (takesOnTo) {
        TogglePiece<Them>(CapturedKind(move), SquareBit[to]);
        Pieces<Them>() ^= SquareBit[to];
    }
}
