// Move-ordering memories of one search (history counters, killer moves) and the move validity test.
#include "search/history.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/bitboards.h"
#include "movegen/captures.h"
#include "movegen/movebits.h"

int HistoryWhite[HistorySize], HistoryBlack[HistorySize];
std::uint32_t historyChanges;
Move Killers[KillerPlies][3];

void UpdateHistory(Side side, Move move, int ply, int depth) {
    if (move & TacticalMask) return;
    (side == White ? HistoryWhite : HistoryBlack)[FromToKey(move)] += depth * depth;
    historyChanges++;
    Move* killers = Killers[ply];
    if (killers[1] == move) return;
    killers[2] = killers[1];
    killers[1] = move;
}

void ClearHistory() {
    std::fill_n(HistoryWhite, HistorySize, 0);
    std::fill_n(HistoryBlack, HistorySize, 0);
    historyChanges++;
    for (int ply = 0; ply < KillerPlies; ply++) {
        Killers[ply][1] = Killers[ply][2] = 0;
        plyState[ply].hashMove = 0;
    }
}

// The man on to is what the move says it captures: the enemy piece of that kind, or nothing.
template <Side S>
static bool TargetMatches(Square to, int captured) {
    return PieceOn(to) == -Sign<S> * captured;
}

// Castling as the generator allows it, and no attack on the king's last square either.
template <Side S>
static bool CastlingValid(Square to, int rights) {
    constexpr Square Home = S == White ? WhiteKingHome : BlackKingHome;
    const bool shortSide = to == Home + 2;
    return CastlingAllowed<S>(shortSide, rights) && !AttackedBy<1 - S>(shortSide ? Home + 2 : Home - 2);
}

// En passant is told by its flag: the capture generator gives it a captured kind of 1, the evasion
// generator 0, and a diagonal word without the flag would be made as an ordinary move.
template <Side S>
static bool PawnMoveValid(Move move, Square from, Square to, int captured, int ply) {
    if (to - from == Up<S>) return PieceOn(to) == 0;
    if (to - from == 2 * Up<S>) return PieceOn(to) == 0 && PieceOn(from + Up<S>) == 0;
    if (move & EnPassantFlag)
        return PieceOn(to) == 0 && PieceOn(to - Up<S>) == -Sign<S> * PawnType && to == plyState[ply].epSquare;
    return captured != 0 && TargetMatches<S>(to, captured);
}

template <Side S>
static bool IsValidMoveOf(Move move, int ply) {
    const int kind = MovingKind(move), captured = CapturedKind(move);
    const Square from = FromSquare(move), to = ToSquare(move);
    if (kind == 0 || from > 63 || to > 63 || PieceOn(from) != Sign<S> * kind) return false;
    switch (kind) {
    case PawnType: return PawnMoveValid<S>(move, from, to, captured, ply);
    case BishopType:
    case RookType:
    case QueenType: return (PieceAttacks(kind, from) & SquareBit[to]) && TargetMatches<S>(to, captured);
    case KingType:
        if (to - from == 2 || from - to == 2) return CastlingValid<S>(to, plyState[ply].castleRights);
        return TargetMatches<S>(to, captured);
    default: return TargetMatches<S>(to, captured);
    }
}

bool IsValidMove(Side side, Move move, int ply) {
    return side == White ? IsValidMoveOf<White>(move, ply) : IsValidMoveOf<Black>(move, ply);
}
