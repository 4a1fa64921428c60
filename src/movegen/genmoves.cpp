// Pseudo-legal quiet moves for one side at one ply.
#include "movegen/genmoves.h"

#include "board/attacks.h"
#include "movegen/captures.h"
#include "movegen/movebits.h"

// Under-promotions come in the order knight, rook, bishop; the queen belongs to the capture list.
static constexpr int UnderPromotions[3] = {KnightType, RookType, BishopType};

// Slots fill from list[1], because n is raised before each write and slot 0 is kept for the count.
// Clearing the lowest bit each turn gives the targets in ascending square order.
static void AddQuiet(Move* list, int& n, int from, Bitboard targets, int kind) {
    for (; targets; targets &= targets - 1) list[++n] = MoveWord(from, LowestBit(targets), kind);
}

// Each target must hold an enemy man, since KindOn falls through to the king when no other set
// matches. delta is the pawn's capture step: for White with 7, landing on 56 means the pawn came
// from 49.
template <Side S>
static void AddCapturingUnderPromotions(Move* list, int& n, Bitboard targets, int delta) {
    constexpr Side Them = 1 - S;
    for (; targets; targets &= targets - 1) {
        const int to = LowestBit(targets);
        const Move word = CaptureFlag | PromotionFlag | CapturedField(KindOn<Them>(to)) |
                          MoveWord(Behind<S>(to, delta), to, PawnType);
        for (int kind : UnderPromotions) list[++n] = word | PromotionField(kind);
    }
}

// The castlings the board allows; a king that would land attacked is left to the legality test.
template <Side S>
static void AddCastling(Move* list, int& n, int rights) {
    if (CastlingAllowed<S>(true, rights)) list[++n] = S == White ? WhiteShortCastle : BlackShortCastle;
    if (CastlingAllowed<S>(false, rights)) list[++n] = S == White ? WhiteLongCastle : BlackLongCastle;
}

// The king's square and the castling rights come from row ply, the rest from the board bitboards,
// so both must describe the same position. Moves that leave the king attacked are listed too; the
// result of making the move sorts them out.
template <Side S>
static void GenerateQuietOf(int ply) {
    constexpr Side Them = 1 - S;
    Move* list = QuietList[ply];
    int n = 0;
    const Bitboard empty = ~Occupied;
    for (Bitboard set = Knights<S>(); set; set &= set - 1) {
        const int from = LowestBit(set);
        AddQuiet(list, n, from, KnightAttacks[from] & empty, KnightType);
    }
    for (Bitboard set = Bishops<S>(); set; set &= set - 1) {
        const int from = LowestBit(set);
        AddQuiet(list, n, from, GetBishopAttacks(from) & empty, BishopType);
    }
    for (Bitboard set = Rooks<S>(); set; set &= set - 1) {
        const int from = LowestBit(set);
        AddQuiet(list, n, from, GetRookAttacks(from) & empty, RookType);
    }
    for (Bitboard set = Queens<S>(); set; set &= set - 1) {
        const int from = LowestBit(set);
        AddQuiet(list, n, from, (GetRookAttacks(from) | GetBishopAttacks(from)) & empty, QueenType);
    }
    const int king = plyState[ply].kingSquare[S];
    AddQuiet(list, n, king, KingAttacks[king] & empty, KingType);

    // Last-rank squares stay in this set, and the loop below splits them off as promotions.
    const Bitboard singles = Forward<S>(Pawns<S>(), 8) & empty;
    for (Bitboard set = singles; set; set &= set - 1) {
        const int to = LowestBit(set);
        const Move word = MoveWord(Behind<S>(to, 8), to, PawnType);
        if (SquareBit[to] & LastRank<S>)
            for (int kind : UnderPromotions) list[++n] = PromotionFlag | PromotionField(kind) | word;
        else list[++n] = word;
    }
    // A double step is a second step from the third rank, so a pawn blocked on its first square
    // drops out. White's pawn on 12 passes 20 and lands on 28, and 28 - 16 gives back 12.
    for (Bitboard set = Forward<S>(singles & RankMask[RelativeRank<S>(3)], 8) & empty; set; set &= set - 1) {
        const int to = LowestBit(set);
        list[++n] = MoveWord(Behind<S>(to, 16), to, PawnType);
    }
    const Bitboard promotionTargets = Pieces<Them>() & LastRank<S>;
    AddCapturingUnderPromotions<S>(list, n, PawnAttacksTowardA<S>() & promotionTargets, TowardA<S>);
    AddCapturingUnderPromotions<S>(list, n, PawnAttacksTowardH<S>() & promotionTargets, TowardH<S>);
    AddCastling<S>(list, n, plyState[ply].castleRights);
    // Readers walk from 1 to list[0], so a side without quiet moves leaves just a 0 here.
    list[0] = n;
}

void GenerateQuiet(Side side, int ply) { side == White ? GenerateQuietOf<White>(ply) : GenerateQuietOf<Black>(ply); }
