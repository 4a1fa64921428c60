// Check evasions: safe king moves and, against a single checker, captures and interpositions.
#include "movegen/escape.h"

#include "board/attacks.h"
#include "movegen/captures.h"
#include "movegen/movebits.h"

bool IsPinned(Side side, Square kingSquare, Square square) {
    const int d = Direction[kingSquare][square];
    if (d == 0) return false;
    const bool straight = StraightDirection(d);
    const Bitboard line = LineAttacks(square, d);
    if (!(line & (side == White ? WhiteKing : BlackKing))) return false;
    const Bitboard sliders = side == White ? (straight ? BlackRooksQueens : BlackBishopsQueens)
                                           : (straight ? WhiteRooksQueens : WhiteBishopsQueens);
    return line & sliders;
}

// Moves of one kind of man into the target set, skipping pinned men; most men reach no target, and
// those are not asked whether they are pinned. A man with no target in its reach on the empty board is
// not looked up.
template <Side S>
static void AddBlocks(Move* list, int& n, Bitboard men, int kind, int king, Bitboard targets) {
    for (; men; men &= men - 1) {
        const int from = LowestBit(men);
        if (!(EmptyBoardAttacks(kind, from) & targets)) continue;
        const Bitboard reached = PieceAttacks(kind, from) & targets;
        if (reached && !IsPinned(S, king, from)) AddMovesTo<S>(list, n, from, reached, kind);
    }
}

// A pawn move into the target set; on the last rank it becomes four promotions, queen first.
template <Side S>
static void AddPawnEvasion(Move* list, int& n, Move word, int to) {
    if (SquareBit[to] & LastRank<S>) {
        static constexpr int Promotions[4] = {QueenType, KnightType, RookType, BishopType};
        for (int kind : Promotions) list[++n] = word | PromotionFlag | PromotionField(kind);
    } else {
        list[++n] = word;
    }
}

template <Side S>
static void AddPawnCaptureEvasions(Move* list, int& n, Bitboard targets, int delta, int king) {
    constexpr Side Them = 1 - S;
    for (; targets; targets &= targets - 1) {
        const int to = LowestBit(targets), from = Behind<S>(to, delta);
        if (IsPinned(S, king, from)) continue;
        if (!(Occupied & SquareBit[to])) list[++n] = EnPassantFlag | CaptureFlag | MoveWord(from, to, PawnType);
        else
            AddPawnEvasion<S>(list, n, CaptureFlag | CapturedField(KindOn<Them>(to)) | MoveWord(from, to, PawnType),
                              to);
    }
}

// The king's steps to squares no enemy man attacks.
template <Side S>
static void AddKingEvasions(Move* list, int& n, Square king) {
    constexpr Side Them = 1 - S;
    // Lift the king so that a checking slider's ray runs on through its square.
    ToggleOccupied(king);
    for (Bitboard to = KingAttacks[king] & ~Pieces<S>(); to; to &= to - 1) {
        const int t = LowestBit(to);
        if (!AttackedBy<Them>(t)) list[++n] = MoveTo<S>(king, t, KingType);
    }
    ToggleOccupied(king);
}

// Against a single checker: the moves of unpinned men that take it or, against a slider, step between.
template <Side S>
static void AddBlocksAndCaptures(Move* list, int& n, Square king, Square checker, int ep) {
    constexpr Side Them = 1 - S;
    const Move checkerKind = KindOn<Them>(checker);
    Bitboard targets = SquareBit[checker];
    if (checkerKind >= BishopType && checkerKind <= QueenType) targets |= Between[king][checker];
    AddBlocks<S>(list, n, Knights<S>(), KnightType, king, targets);
    AddBlocks<S>(list, n, Bishops<S>(), BishopType, king, targets);
    AddBlocks<S>(list, n, Rooks<S>(), RookType, king, targets);
    AddBlocks<S>(list, n, Queens<S>(), QueenType, king, targets);

    // En passant blocks a check through the passed square, or removes a checking pawn.
    Bitboard pawnTargets = Pieces<Them>() & targets;
    if (ep && ((targets & SquareBit[ep]) || checker == Behind<S>(ep, 8))) pawnTargets |= SquareBit[ep];
    AddPawnCaptureEvasions<S>(list, n, PawnAttacksTowardA<S>() & pawnTargets, TowardA<S>, king);
    AddPawnCaptureEvasions<S>(list, n, PawnAttacksTowardH<S>() & pawnTargets, TowardH<S>, king);

    const Bitboard blocks = ~Occupied & targets;
    const Bitboard singles = Forward<S>(Pawns<S>(), 8);
    for (Bitboard set = singles & blocks; set; set &= set - 1) {
        const int to = LowestBit(set), from = Behind<S>(to, 8);
        if (!IsPinned(S, king, from)) AddPawnEvasion<S>(list, n, MoveWord(from, to, PawnType), to);
    }
    for (Bitboard set = Forward<S>(singles & ~Occupied & RankMask[RelativeRank<S>(3)], 8) & blocks; set;
         set &= set - 1) {
        const int to = LowestBit(set), from = Behind<S>(to, 16);
        if (!IsPinned(S, king, from)) list[++n] = MoveWord(from, to, PawnType);
    }
}

template <Side S>
static int GenerateEvasionsOf(int ply) {
    constexpr Side Them = 1 - S;
    Move* list = CaptureList[ply];
    int n = 0;
    const int king = plyState[ply].kingSquare[S];
    const Bitboard checkers = AttackersOf(king) & Pieces<Them>();
    AddKingEvasions<S>(list, n, king);
    if (PopCount(checkers) == 1) AddBlocksAndCaptures<S>(list, n, king, LowestBit(checkers), plyState[ply].epSquare);
    list[0] = n;
    int captures = 0;
    for (int i = 1; i <= n; i++)
        if (list[i] & CaptureFlag) captures++;
    return captures;
}

int GenerateEvasions(Side side, int ply) {
    return side == White ? GenerateEvasionsOf<White>(ply) : GenerateEvasionsOf<Black>(ply);
}
