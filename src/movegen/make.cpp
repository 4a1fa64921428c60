// Make and unmake: incremental bitboards, rotated occupancies, keys and material.
#include "movegen/make.h"

#include "board/attacks.h"
#include "movegen/captures.h"
#include "search/hash.h"

std::uint64_t nodeCount;
int nodesToCheck;

static constexpr int MaterialOf[7] = {0, 100, 400, 400, 600, 1200, 0};
static constexpr int UnitsOf[7] = {0, 0, 3, 3, 5, 9, 0};

// Toggles a man of the given kind on the squares of mask in its piece set and slider unions.
template <Side S>
static inline void TogglePiece(int kind, Bitboard mask) {
    switch (kind) {
    case 1: Pawns<S>() ^= mask; break;
    case 2: Knights<S>() ^= mask; break;
    case 3: Bishops<S>() ^= mask; BishopsQueens<S>() ^= mask; break;
    case 4: Rooks<S>() ^= mask; RooksQueens<S>() ^= mask; break;
    case 5: Queens<S>() ^= mask; BishopsQueens<S>() ^= mask; RooksQueens<S>() ^= mask; break;
    default: King<S>() ^= mask; break;
    }
}

// Toggles one square in the occupancy and its three rotated copies.
static inline void ToggleOccupied(Square s) {
    Occupied ^= SquareBit[s];
    OccupiedRot90 ^= SquareBitRot90[s];
    OccupiedRotA1H8 ^= SquareBitRotA1H8[s];
    OccupiedRotA8H1 ^= SquareBitRotA8H1[s];
}

// A man of side S appears on or leaves square s: piece set, colour set and occupancies.
template <Side S>
static inline void ToggleMan(int kind, Square s) {
    TogglePiece<S>(kind, SquareBit[s]);
    Pieces<S>() ^= SquareBit[s];
    ToggleOccupied(s);
}

// The rook's squares of a castling king move: h-side when the king goes right, a-side otherwise.
static inline void CastlingRook(int from, int to, int& rookFrom, int& rookTo) {
    rookFrom = to > from ? from + 3 : from - 4;
    rookTo = to > from ? from + 1 : from - 1;
}

template <Side S>
static bool MakeMoveOf(Move move, int ply) {
    constexpr Side Them = 1 - S;
    constexpr int Sign = S == White ? 1 : -1;
    const PlyState& cur = plyState[ply];
    PlyState& nxt = plyState[ply + 1];
    nodeCount++;
    nodesToCheck--;
    fiftyCount[ply] = fiftyCount[ply - 1] + 1;

    std::uint64_t key = cur.hashKey;
    if (cur.epSquare) key ^= EpKeys[cur.epSquare];
    std::uint32_t pawnKey = cur.pawnKey;
    nxt.epSquare = 0;
    nxt.kingSquare[0] = cur.kingSquare[0];
    nxt.kingSquare[1] = cur.kingSquare[1];

    const int kind = MovingKind(move), from = FromSquare(move), to = ToSquare(move);
    bool capture = move & CaptureFlag;
    // A king or rook leaving home, or a rook taken on its corner, gives up the right.
    nxt.castleRights = cur.castleRights & CastleMask[from] & CastleMask[to];
    int material = cur.materialBalance;
    int units[2] = {cur.pieceUnits[0], cur.pieceUnits[1]};

    Pieces<S>() ^= SquareBit[from] | SquareBit[to];
    Occupied ^= SquareBit[from] | SquareBit[to];
    OccupiedRot90 ^= SquareBitRot90[from] | SquareBitRot90[to];
    OccupiedRotA1H8 ^= SquareBitRotA1H8[from] | SquareBitRotA1H8[to];
    OccupiedRotA8H1 ^= SquareBitRotA8H1[from] | SquareBitRotA8H1[to];

    const int own = KindIndex(Sign * kind);
    if (kind == 1) {
        const std::uint32_t* ownPawnKeys = S == White ? PawnKeysWhite : PawnKeysBlack;
        fiftyCount[ply] = 0;
        Pawns<S>() ^= SquareBit[from];
        key ^= PieceKeys[own][from];
        pawnKey ^= ownPawnKeys[from];
        if (capture && (move & EnPassantFlag)) {
            const int victim = S == White ? to - 8 : to + 8;
            ToggleMan<Them>(1, victim);
            key ^= PieceKeys[KindIndex(-Sign)][victim];
            pawnKey ^= (S == White ? PawnKeysBlack : PawnKeysWhite)[victim];
            material += Sign * 100;
            capture = false;
        }
        if (move & PromotionFlag) {
            const int promoted = PromotionKind(move);
            TogglePiece<S>(promoted, SquareBit[to]);
            key ^= PieceKeys[KindIndex(Sign * promoted)][to];
            material += Sign * (MaterialOf[promoted] - 100);
            units[S] += UnitsOf[promoted];
        } else {
            Pawns<S>() ^= SquareBit[to];
            key ^= PieceKeys[own][to];
            pawnKey ^= ownPawnKeys[to];
            if (to - from == Sign * 16) {
                nxt.epSquare = (from + to) / 2;
                key ^= EpKeys[nxt.epSquare];
            }
        }
    } else {
        TogglePiece<S>(kind, SquareBit[from] | SquareBit[to]);
        key ^= PieceKeys[own][from] ^ PieceKeys[own][to];
        if (kind == 6) {
            nxt.kingSquare[S] = to;
            if (move & CastleFlag) {
                int rookFrom, rookTo;
                CastlingRook(from, to, rookFrom, rookTo);
                ToggleMan<S>(4, rookFrom);
                ToggleMan<S>(4, rookTo);
                const int rook = KindIndex(Sign * 4);
                key ^= PieceKeys[rook][rookFrom] ^ PieceKeys[rook][rookTo];
            }
        }
    }

    if (capture) {
        const int taken = CapturedKind(move);
        fiftyCount[ply] = 0;
        Pieces<Them>() ^= SquareBit[to];
        ToggleOccupied(to);
        TogglePiece<Them>(taken, SquareBit[to]);
        key ^= PieceKeys[KindIndex(-Sign * taken)][to];
        if (taken == 1) pawnKey ^= (S == White ? PawnKeysBlack : PawnKeysWhite)[to];
        material += Sign * MaterialOf[taken];
        units[Them] -= UnitsOf[taken];
    }

    nxt.materialBalance = material;
    nxt.pieceUnits[0] = units[0];
    nxt.pieceUnits[1] = units[1];
    nxt.pawnKey = pawnKey;
    nxt.hashKey = key ^ SideKey;
    return !AttackedBy<Them>(nxt.kingSquare[S]);
}

template <Side S>
static void UnmakeMoveOf(Move move) {
    constexpr Side Them = 1 - S;
    const int kind = MovingKind(move), from = FromSquare(move), to = ToSquare(move);
    Pieces<S>() ^= SquareBit[from] | SquareBit[to];
    Occupied ^= SquareBit[from] | SquareBit[to];
    OccupiedRot90 ^= SquareBitRot90[from] | SquareBitRot90[to];
    OccupiedRotA1H8 ^= SquareBitRotA1H8[from] | SquareBitRotA1H8[to];
    OccupiedRotA8H1 ^= SquareBitRotA8H1[from] | SquareBitRotA8H1[to];
    if (kind == 1) {
        Pawns<S>() ^= SquareBit[from];
        if (move & PromotionFlag) TogglePiece<S>(PromotionKind(move), SquareBit[to]);
        else Pawns<S>() ^= SquareBit[to];
        if (move & EnPassantFlag) {
            ToggleMan<Them>(1, S == White ? to - 8 : to + 8);
            return;
        }
    } else {
        TogglePiece<S>(kind, SquareBit[from] | SquareBit[to]);
        if (move & CastleFlag) {
            int rookFrom, rookTo;
            CastlingRook(from, to, rookFrom, rookTo);
            ToggleMan<S>(4, rookFrom);
            ToggleMan<S>(4, rookTo);
        }
    }
    if (move & CaptureFlag) {
        Pieces<Them>() ^= SquareBit[to];
        ToggleOccupied(to);
        TogglePiece<Them>(CapturedKind(move), SquareBit[to]);
    }
}

bool MakeMove(Side side, Move move, int ply) {
    return side == White ? MakeMoveOf<White>(move, ply) : MakeMoveOf<Black>(move, ply);
}

void UnmakeMove(Side side, Move move) { side == White ? UnmakeMoveOf<White>(move) : UnmakeMoveOf<Black>(move); }

void MakeNullMove(int ply) {
    nodeCount++;
    nodesToCheck--;
    const PlyState& cur = plyState[ply];
    PlyState& nxt = plyState[ply + 1];
    nxt = cur;
    nxt.epSquare = 0;
    nxt.hashKey = cur.hashKey ^ SideKey;
    if (cur.epSquare) nxt.hashKey ^= EpKeys[cur.epSquare];
    fiftyCount[ply] = fiftyCount[ply - 1] + 1;
}
