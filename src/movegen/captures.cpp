// The capture generator: captures by every man, queen promotions by a push, en passant.
#include "movegen/captures.h"

#include "board/attacks.h"
#include "movegen/movebits.h"

// Fills one CaptureList row for a ply from the current bitboards and that ply's king and
// en-passant squares. Piece captures come first, then the king's, then pushes to queen, then pawn
// captures, all through one running count. The moves are pseudo-legal: neither pins nor king steps
// onto guarded squares are tested here.
Move CaptureList[MoveListPlies][MoveRowSize];
Move QuietList[MoveListPlies][MoveRowSize];

template <Side S>
static void AddCaptures(Move* list, int& n, int from, Bitboard targets, int kind) {
    constexpr Side Them = 1 - S;
    // Targets must hold enemy men only, since the captured kind is read from the square.
    for (; targets; targets &= targets - 1) {
        const int to = LowestBit(targets);
        list[++n] = CaptureFlag | MoveWord(from, to, kind) | CapturedField(KindOn<Them>(to));
    }
}

// Pawn captures toward one side: the promotion (queen only), the en-passant capture, or a plain capture.
template <Side S>
static void AddPawnCaptures(Move* list, int& n, Bitboard targets, int delta) {
    constexpr Side Them = 1 - S;
    for (; targets; targets &= targets - 1) {
        // All targets of one call share one delta, so the origin follows from the target. An empty
        // target can only be the en-passant square, and its victim is entered as a pawn because no
        // man stands there to be read.
        const int to = LowestBit(targets), from = Behind<S>(to, delta);
        if (SquareBit[to] & LastRank<S>)
            list[++n] = CaptureFlag | PromotionFlag | PromotionField(QueenType) | CapturedField(KindOn<Them>(to)) |
                        MoveWord(from, to, PawnType);
        else if (!(Occupied & SquareBit[to]))
            list[++n] = EnPassantFlag | CaptureFlag | CapturedField(PawnType) | MoveWord(from, to, PawnType);
        else list[++n] = CaptureFlag | CapturedField(KindOn<Them>(to)) | MoveWord(from, to, PawnType);
    }
}

template <Side S>
static void GenerateCapturesOf(int ply) {
    constexpr Side Them = 1 - S;
    Move* list = CaptureList[ply];
    int n = 0;
    const Bitboard enemy = Pieces<Them>();
    for (Bitboard set = Knights<S>(); set; set &= set - 1) {
        const int from = LowestBit(set);
        AddCaptures<S>(list, n, from, KnightAttacks[from] & enemy, KnightType);
    }
    // A slider with no enemy man on its lines of the empty board takes nothing: its lookups are skipped.
    for (Bitboard set = Bishops<S>(); set; set &= set - 1) {
        const int from = LowestBit(set);
        if (BishopLines[from] & enemy) AddCaptures<S>(list, n, from, GetBishopAttacks(from) & enemy, BishopType);
    }
    for (Bitboard set = Rooks<S>(); set; set &= set - 1) {
        const int from = LowestBit(set);
        if (RookLines[from] & enemy) AddCaptures<S>(list, n, from, GetRookAttacks(from) & enemy, RookType);
    }
    for (Bitboard set = Queens<S>(); set; set &= set - 1) {
        const int from = LowestBit(set);
        AddCaptures<S>(list, n, from, (GetRookAttacks(from) | GetBishopAttacks(from)) & enemy, QueenType);
    }
    const int king = plyState[ply].kingSquare[S];
    AddCaptures<S>(list, n, king, KingAttacks[king] & enemy, KingType);

    // A White pawn on e7 with e8 empty gives e7-e8 as a queen, without CaptureFlag.
    for (Bitboard set = Forward<S>(Pawns<S>() & RankMask[RelativeRank<S>(7)], 8) & ~Occupied; set; set &= set - 1) {
        const int to = LowestBit(set);
        list[++n] = PromotionFlag | PromotionField(QueenType) | MoveWord(Behind<S>(to, 8), to, PawnType);
    }
    Bitboard targets = enemy;
    // Zero means no en-passant square; a1 can never be one.
    if (plyState[ply].epSquare) targets |= SquareBit[plyState[ply].epSquare];
    // Toward the a-file, then toward the h-file.
    AddPawnCaptures<S>(list, n, PawnAttacksTowardA<S>() & targets, TowardA<S>);
    // Two pawns may take the same man: with White pawns on d4 and f4 and a target on e5, f4 is
    // found by the first call and d4 by this one.
    AddPawnCaptures<S>(list, n, PawnAttacksTowardH<S>() & targets, TowardH<S>);
    // Written even when nothing was found, so that an earlier count in this row does not survive.
    list[0] = n;
}

void GenerateCaptures(Side side, int ply) {
    side == White ? GenerateCapturesOf<White>(ply) : GenerateCapturesOf<Black>(ply);
}
