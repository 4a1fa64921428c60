// The quiescence search and the quiet checking moves it tries.
#include "search/fors.h"

#include "board/attacks.h"
#include "movegen/captures.h"
#include "movegen/escape.h"
#include "movegen/movebits.h"

// Adds the moves of one man to the targets, each marked as a capture when an enemy man stands there.
template <Side S>
static void AddChecks(Move* list, int& n, Square from, Bitboard targets, int kind) {
    constexpr Side Them = 1 - S;
    for (; targets; targets &= targets - 1) {
        const Square to = LowestBit(targets);
        Move word = MoveWord(from, to, kind);
        if (Pieces<Them>() & SquareBit[to]) word |= CaptureFlag | KindOn<Them>(to) << 20;
        list[++n] = word;
    }
}

// Knights, bishops or rooks: moves to the squares that check, or every move of a man that uncovers a check.
template <Side S>
static void AddPieceChecks(Move* list, int& n, Bitboard men, int kind, Square king, Bitboard checkSquares) {
    constexpr Side Them = 1 - S;
    const Bitboard notOwn = ~Pieces<S>();
    for (; men; men &= men - 1) {
        const Square s = LowestBit(men);
        const Bitboard reach = kind == 2 ? KnightAttacks[s] : kind == 3 ? GetBishopAttacks(s) : GetRookAttacks(s);
        AddChecks<S>(list, n, s, reach & (IsPinned(Them, king, s) ? notOwn : checkSquares), kind);
    }
}

template <Side S>
static void AddPawnChecks(Move* list, int& n, Square king, Bitboard empty) {
    constexpr int Up = S == White ? 8 : -8;
    constexpr int StartRank = S == White ? 2 : 7;
    const Bitboard checkSquares = (S == White ? WhitePawnAttackers : BlackPawnAttackers)[king] & empty;
    for (Bitboard men = Pawns<S>(); men; men &= men - 1) {
        const Square s = LowestBit(men);
        if (checkSquares & SquareBit[s + Up]) list[++n] = MoveWord(s, s + Up, 1);
        if (RankOf[s] == StartRank && (empty & SquareBit[s + Up]) && (checkSquares & SquareBit[s + 2 * Up]))
            list[++n] = MoveWord(s, s + 2 * Up, 1);
    }
}

template <Side S>
static void GenerateChecksOf(int ply, int start) {
    constexpr Side Them = 1 - S;
    Move* list = CaptureList[ply];
    int n = start;
    const Square king = plyState[ply].kingSquare[Them];
    const Bitboard empty = ~Occupied;
    const Bitboard bishopChecks = GetBishopAttacks(king) & empty, rookChecks = GetRookAttacks(king) & empty;
    AddPieceChecks<S>(list, n, Knights<S>(), 2, king, KnightAttacks[king] & empty);
    AddPieceChecks<S>(list, n, Bishops<S>(), 3, king, bishopChecks);
    AddPieceChecks<S>(list, n, Rooks<S>(), 4, king, rookChecks);
    for (Bitboard men = Queens<S>(); men; men &= men - 1) {
        const Square s = LowestBit(men);
        AddChecks<S>(list, n, s, (GetBishopAttacks(s) | GetRookAttacks(s)) & (bishopChecks | rookChecks), 5);
    }
    AddPawnChecks<S>(list, n, king, empty);
    list[0] = n;
}

void GenerateChecks(Side side, int ply, int start) {
    side == White ? GenerateChecksOf<White>(ply, start) : GenerateChecksOf<Black>(ply, start);
}
