// The quiescence search and the quiet checking moves it tries.
#include "search/fors.h"

#include "board/attacks.h"
#include "eval/eval.h"
#include "eval/pawnev.h"
#include "movegen/captures.h"
#include "movegen/escape.h"
#include "movegen/make.h"
#include "movegen/movebits.h"
#include "search/hash.h"
#include "search/history.h"
#include "search/next.h"
#include "search/pv.h"
#include "search/see.h"

// Delta pruning: only while both sides keep this many piece units, with this margin over the victim.
static constexpr int DeltaUnits = 10;
static constexpr int DeltaMargin = 50;
// Capture evasions are tried before the others.
static constexpr int EvasionCaptureOrder = 100000;

// Knights, bishops or rooks: moves to the squares that check, or every move of a man that uncovers a check.
// Only a man in front of an own slider on one of the king's lines can uncover one: with no such slider
// (mayUncover false) no man is asked.
template <Side S>
static void AddPieceChecks(Move* list, int& n, Bitboard men, int kind, Square king, Bitboard checkSquares,
                           bool mayUncover) {
    constexpr Side Them = 1 - S;
    const Bitboard notOwn = ~Pieces<S>();
    for (; men; men &= men - 1) {
        const Square s = LowestBit(men);
        const bool uncovers = mayUncover && IsPinned(Them, king, s);
        // A man with no checking square in its reach on the empty board reaches none.
        if (!uncovers && !(EmptyBoardAttacks(kind, s) & checkSquares)) continue;
        AddMovesTo<S>(list, n, s, PieceAttacks(kind, s) & (uncovers ? notOwn : checkSquares), kind);
    }
}

// Pawn pushes of step squares (8 or 16) onto the targets, in the order of their squares.
template <Side S>
static void AddPawnPushes(Move* list, int& n, Bitboard targets, int step) {
    for (; targets; targets &= targets - 1) {
        const Square to = LowestBit(targets);
        list[++n] = MoveWord(Behind<S>(to, step), to, PawnType);
    }
}

// The single and double steps onto the squares that check all land on the one rank of those squares,
// so White's double steps leave from squares below its single steps' and Black's from squares above:
// the moves come in the order of the pawns' squares.
template <Side S>
static void AddPawnChecks(Move* list, int& n, Square king, Bitboard empty) {
    const Bitboard checkSquares = PawnAttackers<S>(king) & empty;
    const Bitboard single = Forward<S>(Pawns<S>(), 8) & checkSquares;
    const Bitboard twice =
        Forward<S>(Forward<S>(Pawns<S>() & RankMask[RelativeRank<S>(2)], 8) & empty, 8) & checkSquares;
    if constexpr (S == White) {
        AddPawnPushes<S>(list, n, twice, 16);
        AddPawnPushes<S>(list, n, single, 8);
    } else {
        AddPawnPushes<S>(list, n, single, 8);
        AddPawnPushes<S>(list, n, twice, 16);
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
    const bool mayUncover = (RookLines[king] & RooksQueens<S>()) || (BishopLines[king] & BishopsQueens<S>());
    AddPieceChecks<S>(list, n, Knights<S>(), KnightType, king, KnightAttacks[king] & empty, mayUncover);
    AddPieceChecks<S>(list, n, Bishops<S>(), BishopType, king, bishopChecks, mayUncover);
    AddPieceChecks<S>(list, n, Rooks<S>(), RookType, king, rookChecks, mayUncover);
    for (Bitboard men = Queens<S>(); men; men &= men - 1) {
        const Square s = LowestBit(men);
        AddMovesTo<S>(list, n, s, PieceAttacks(QueenType, s) & (bishopChecks | rookChecks), QueenType);
    }
    AddPawnChecks<S>(list, n, king, empty);
    list[0] = n;
}

void GenerateChecks(Side side, int ply, int start) {
    side == White ? GenerateChecksOf<White>(ply, start) : GenerateChecksOf<Black>(ply, start);
}

// Orders the evasions in CaptureList row ply: captures first, then by history.
static void OrderEvasions(Side side, int ply) {
    const Move* list = CaptureList[ply];
    for (Move i = 1; i <= list[0]; i++)
        CaptureScore[ply][i] = (list[i] & CaptureFlag) ? EvasionCaptureOrder : HistoryOf(side, list[i]);
}

static void OrderCaptures(int ply) {
    const Move* list = CaptureList[ply];
    for (Move i = 1; i <= list[0]; i++) CaptureScore[ply][i] = CaptureOrder(list[i]);
}

static void OrderByHistory(Side side, int ply) {
    const Move* list = CaptureList[ply];
    for (Move i = 1; i <= list[0]; i++) CaptureScore[ply][i] = HistoryOf(side, list[i]);
}

// A capture that cannot lift the score to alpha even with a margin, in a quiet null-window node.
static bool DeltaPrunes(Move move, int standPat, int alpha, int beta, int ply) {
    const PlyState& row = plyState[ply];
    return beta - alpha == 1 && row.pieceUnits[White] >= DeltaUnits && row.pieceUnits[Black] >= DeltaUnits &&
           !(move & PromotionFlag) && PieceValue[6 + CapturedKind(move)] + standPat + DeltaMargin <= alpha;
}

// Plays one move and searches the reply; false when the move is illegal. A checking move from the
// checks generator is taken to check without a test.
static bool QuiesceMove(Side side, Move move, int alpha, int beta, int ply, int checksPly, bool checking, int& score) {
    const bool legal = MakeMove(side, move, ply);
    if (legal) {
        if (plyState[ply + 1].pawnKey != plyState[ply].pawnKey) PrefetchPawnHash(plyState[ply + 1].pawnKey);
        const Square king = plyState[ply].kingSquare[1 - side];
        plyState[ply + 1].inCheck = checking || IsAttacked(side, king);
        pvEnd[ply + 1] = ply;
        score = -Quiesce(1 - side, -beta, -alpha, ply + 1, checksPly);
    }
    UnmakeMove(side, move);
    return legal;
}

namespace {

// The moves of the ply's list: evasions, captures worth trying, or checks that lose nothing.
enum class QuiesceStage { Evasions, Captures, Checks };

}  // namespace

// Searches the list of the ply in order: the raised alpha, or the first score at or above beta.
static int QuiesceMoves(Side side, int alpha, int beta, int ply, int checksPly, int standPat, QuiesceStage stage) {
    PlyState& row = plyState[ply];
    int score = 0;
    bool anyLegal = false;
    for (Move i = 1; i <= CaptureList[ply][0]; i++) {
        const Move move = CaptureList[ply][i];
        if (stage == QuiesceStage::Captures && DeltaPrunes(move, standPat, alpha, beta, ply)) continue;
        if (stage != QuiesceStage::Evasions && ExchangeLoses(side, move)) continue;
        const bool checking = stage == QuiesceStage::Checks;
        if (!QuiesceMove(side, move, alpha, beta, ply, checksPly, checking, score)) continue;
        anyLegal = true;
        if (score <= alpha) continue;
        row.bestMove = move;
        if (score >= beta) return score;
        alpha = score;
        UpdatePV(ply, move);
    }
    // In check with every evasion illegal: mated, as the full-width search scores it.
    if (stage == QuiesceStage::Evasions && !anyLegal) return MatedAt(ply);
    return alpha;
}

int Quiesce(Side side, int alpha, int beta, int ply, int checksPly) {
    if (ply > MaxPly) return Evaluate(side, ply, alpha, beta);
    if (fiftyCount[ply - 1] >= FiftyMoveLimit) return 0;
    keyHistory[rootFifty + ply - 1] = plyState[ply].hashKey;
    if (IsRepetition(ply)) return 0;
    if (MateScore - ply < alpha) return alpha;

    PlyState& row = plyState[ply];
    pvEnd[ply] = ply - 1;
    row.bestMove = 0;
    const bool inCheck = row.inCheck;
    int standPat = 0;
    if (inCheck) {
        GenerateEvasions(side, ply);
        if (CaptureList[ply][0] == 0) return MatedAt(ply);
        if (CaptureList[ply][0] == 1) checksPly += 2;
        OrderEvasions(side, ply);
    } else {
        standPat = Evaluate(side, ply, alpha, beta);
        if (standPat > alpha) {
            if (standPat >= beta) return standPat;
            alpha = standPat;
        }
        GenerateCaptures(side, ply);
        OrderCaptures(ply);
    }
    SortByScore(CaptureList[ply], CaptureScore[ply]);
    alpha = QuiesceMoves(side, alpha, beta, ply, checksPly, standPat,
                         inCheck ? QuiesceStage::Evasions : QuiesceStage::Captures);
    if (alpha >= beta || inCheck || ply > checksPly) return alpha;

    GenerateChecks(side, ply, 0);
    OrderByHistory(side, ply);
    SortByScore(CaptureList[ply], CaptureScore[ply]);
    return QuiesceMoves(side, alpha, beta, ply, checksPly, standPat, QuiesceStage::Checks);
}
