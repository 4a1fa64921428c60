// The alpha-beta search below the root, and the small tests that serve it.
#include "search/search.h"

#include "board/attacks.h"
#include "board/bitboards.h"
#include "board/platform.h"
#include "eval/eval.h"
#include "eval/pawnev.h"
#include "knowledge/egtb.h"
#include "movegen/captures.h"
#include "movegen/make.h"
#include "search/fors.h"
#include "search/hash.h"
#include "search/history.h"
#include "search/next.h"
#include "search/pv.h"
#include "search/see.h"

bool searchAborted;
std::uint32_t tablebaseHits;
std::int64_t searchStartTime;
std::int64_t lastClockReading;
std::int64_t lastTimeCheck;

// Null move: searched this much shallower, with the static score checked first above NullEvalDepth,
// and verified by a search VerifyReduction shallower when the side has few piece units and depth to spare.
static constexpr int NullReduction = 4;
static constexpr int NullEvalDepth = 4;
static constexpr int VerifyUnits = 6;
static constexpr int VerifyDepth = 6;
static constexpr int VerifyReduction = 5;
// Internal iterative deepening in principal-variation nodes above this depth, this much shallower.
static constexpr int IidDepth = 3;
static constexpr int IidReduction = 2;
// Futility margins at one and two plies to go.
static constexpr int FutilityMargin1 = 100;
static constexpr int FutilityMargin2 = 300;
// Late-move reductions from this depth on, after this many quiet moves.
static constexpr int ReductionDepth = 3;
static constexpr int ReductionQuietMoves = 3;
// A pawn ending reached by capturing a piece is searched this much deeper.
static constexpr int PawnEndingExtension = 3;

std::int64_t ElapsedCentiseconds() {
    lastClockReading = NowMs();
    return (lastClockReading - searchStartTime) / 10;
}

// Under a fixed time a move the answer is due within the time itself: the search ends at the clock reading
// after which the margin of intervals and the answer could overrun it.
static bool FixedTimeUp() {
    const std::int64_t interval = lastClockReading - lastTimeCheck;
    lastTimeCheck = lastClockReading;
    return lastClockReading - searchStartTime + FixedIntervalMargin * interval + AnswerReserveMs >=
           moveTimeBudget * 10LL;
}

// Reads the clock and reloads the node countdown: true when the move's budget is spent.
static bool TimeUp() {
    nodesToCheck = clockCheckInterval;
    const std::int64_t elapsed = ElapsedCentiseconds();
    return timeMode == TimeModeFixed ? FixedTimeUp() : elapsed >= moveTimeBudget;
}

// The side to move at ply is in check and has no evasion.
static bool IsMated(Side side, int ply) {
    if (!plyState[ply].inCheck) return false;
    plyState[ply].pickStage = PickStart;
    NextEvasion(side, ply);
    return CaptureList[ply][0] == 0;
}

bool PassedPawnMove(Side side, int kind, Square to) {
    if (kind != PawnType) return false;
    return side == White ? !(PassedMaskWhite[to] & BlackPawns) : !(PassedMaskBlack[to] & WhitePawns);
}

bool PassedPawnAdvance(Side side, Square to) {
    if (side == White) return RankOf[to] >= 5 && !(PassedMaskWhite[to] & BlackPawns) && !(FileAbove[to] & Occupied);
    return RankOf[to] <= 4 && !(PassedMaskBlack[to] & WhitePawns) && !(FileBelow[to] & Occupied);
}

// In a null window a stored score ends the node when its bound allows it.
static bool HashCutoff(int score, int bound, int alpha, int beta) {
    return bound == BoundExact || (bound == BoundUpper && score <= alpha) || (bound == BoundLower && score >= beta);
}

// The null move is worth trying: not in check, pieces on both sides, no mate in sight, a null window,
// and above NullEvalDepth a static score already at beta.
static bool NullMoveAllowed(Side side, int alpha, int beta, int ply, int depth, bool mateThreat, bool allowNull) {
    const PlyState& row = plyState[ply];
    if (row.inCheck || row.pieceUnits[White] == 0 || row.pieceUnits[Black] == 0) return false;
    if (beta >= MateZone || beta <= -MateZone || beta - alpha != 1 || mateThreat || !allowNull || depth <= 1)
        return false;
    return depth <= NullEvalDepth || Evaluate(side, ply, alpha, beta) >= beta;
}

// After a reduced move P the null move was refuted by T, and T is made possible by P (P moved to T's
// start, T moves to P's start, or P opened T's line): P must be searched again at full depth.
static bool ReducedMoveEnabledThreat(int ply) {
    if (!plyState[ply - 1].reducedSearch) return false;
    const Move threat = plyState[ply + 1].bestMove, reduced = plyState[ply - 1].currentMove;
    if (threat == 0) return false;
    return ToSquare(reduced) == FromSquare(threat) || ToSquare(threat) == FromSquare(reduced) ||
           (Between[FromSquare(threat)][ToSquare(threat)] & SquareBit[FromSquare(reduced)]);
}

namespace {

enum class NullResult { Cutoff, ResearchParent, Searched };

}  // namespace

// Null move: pass, and if the opponent still cannot reach beta the node fails high.
static NullResult TryNullMove(Side side, int alpha, int beta, int ply, int depth, bool& mateThreat, int& score) {
    plyState[ply + 1].bestMove = 0;
    MakeNullMove(ply);
    PrefetchHash(1 - side, plyState[ply + 1].hashKey);
    score = -Search(1 - side, -beta, -beta + 1, ply + 1, depth - NullReduction, false);
    // With few pieces zugzwang is likely: a real search, shallower, must confirm the fail high.
    if (score >= beta && plyState[ply].pieceUnits[side] < VerifyUnits && depth > VerifyDepth)
        score = Search(side, alpha, beta, ply, depth - VerifyReduction, false);
    if (searchAborted) return NullResult::Cutoff;  // unwinding: nothing is stored
    if (score >= beta) {
        StoreHash(side, depth, ply, BoundLower, score, plyState[ply].hashMove, mateThreat);
        return NullResult::Cutoff;
    }
    if (score < -MateZone) mateThreat = true;
    if (ReducedMoveEnabledThreat(ply)) {
        score = alpha - 1;
        return NullResult::ResearchParent;
    }
    return NullResult::Searched;
}

// Extensions decided before the move is made: mate threat, pawn pushes, recaptures.
static int ExtensionBeforeMove(Side side, Move move, int ply, bool pvNode, bool mateThreat) {
    PlyState& row = plyState[ply];
    int ext = mateThreat ? 1 : 0;
    row.recaptureExtended = false;
    if (!pvNode) return ext;
    const Square to = ToSquare(move);
    if (MovingKind(move) == PawnType) {
        if (SquareBit[to] & Ranks2And7) {
            if (StaticExchange(side, move) >= 0) ext = 1;
        } else if (!(move & TacticalMask) && PassedPawnAdvance(side, to) && StaticExchange(side, move) >= 0) {
            ext = 1;
        }
    }
    const Move previous = plyState[ply - 1].currentMove;
    if ((move & CaptureFlag) && (previous & CaptureFlag) && ToSquare(previous) == to &&
        !plyState[ply - 1].recaptureExtended && StaticExchange(side, move) > 0) {
        ext = 1;
        row.recaptureExtended = true;
    }
    return ext;
}

// Extensions known once the move is on the board: check, a single evasion, a capture into a pawn ending.
static int ExtensionAfterMove(Move move, int ply, bool givesCheck, int ext) {
    if (givesCheck) return 1;
    if (plyState[ply].inCheck && CaptureList[ply][0] == 1) return 1;
    const PlyState& next = plyState[ply + 1];
    if (next.pieceUnits[White] == 0 && next.pieceUnits[Black] == 0 && (move & CaptureFlag) &&
        CapturedKind(move) > PawnType)
        return PawnEndingExtension;
    return ext;
}

namespace {

struct NodeState {
    int alpha;
    int beta;
    int depth;
    bool pvNode;
    bool mateThreat;
    int legalCount = 0;
    int quietCount = 0;
    int futilityBase = 0;
    bool futilityKnown = false;
};

}  // namespace

// Out of check, without a mate threat, in a null-window node, a move that makes no passed pawn: near the
// leaves it may be pruned, deeper it may be searched shallower.
static bool MayPruneOrReduce(Side side, Move move, int ply, const NodeState& node) {
    return !node.mateThreat && !plyState[ply].inCheck && !node.pvNode &&
           !PassedPawnMove(side, MovingKind(move), ToSquare(move));
}

// Futility: the position after the move (from the mover's side) plus a margin stays at or below alpha.
// The evaluation is made once per node, at the first move that asks.
static bool FutilityPrunes(Side side, int ply, NodeState& node, int& score) {
    if (!node.futilityKnown) {
        node.futilityBase =
            Evaluate(side, ply + 1, node.alpha, node.beta) + (node.depth == 1 ? FutilityMargin1 : FutilityMargin2);
        node.futilityKnown = true;
    }
    score = node.futilityBase;
    return node.futilityBase <= node.alpha;
}

// Plays one move and returns its score, or false when the move is illegal.
static bool SearchMove(Side side, Move move, int ply, NodeState& node, int& score) {
    PlyState& row = plyState[ply];
    int ext = ExtensionBeforeMove(side, move, ply, node.pvNode, node.mateThreat);
    if (!MakeMove(side, move, ply)) {
        UnmakeMove(side, move);
        return false;
    }
    // The child probes the table first thing, unless it is already in quiescence.
    if (node.depth > 1) PrefetchHash(1 - side, plyState[ply + 1].hashKey);
    if (plyState[ply + 1].pawnKey != row.pawnKey) PrefetchPawnHash(plyState[ply + 1].pawnKey);
    row.reducedSearch = false;
    node.legalCount++;
    const bool quiet = !(move & TacticalMask);
    if (quiet) node.quietCount++;
    row.currentMove = move;
    const bool givesCheck = IsAttacked(side, row.kingSquare[1 - side]);
    plyState[ply + 1].inCheck = givesCheck;
    ext = ExtensionAfterMove(move, ply, givesCheck, ext);

    // A checking move or the only evasion has been extended, so ext 0 leaves quiet moves that change little.
    if (ext == 0 && quiet && MayPruneOrReduce(side, move, ply, node)) {
        if (node.depth < ReductionDepth) {
            if (FutilityPrunes(side, ply, node, score)) {
                UnmakeMove(side, move);
                return true;
            }
        } else if (node.quietCount > ReductionQuietMoves && move != Killers[ply][1] && move != Killers[ply][2]) {
            ext = -1;
            row.reducedSearch = true;
        }
    }

    const int newDepth = node.depth + ext - 1;
    const int alpha = node.alpha, beta = node.beta;
    pvEnd[ply + 1] = ply;
    if (!node.pvNode || node.legalCount == 1) {
        score = -Search(1 - side, -beta, -alpha, ply + 1, newDepth, true);
    } else {
        score = -Search(1 - side, -alpha - 1, -alpha, ply + 1, newDepth, true);
        if (score > alpha) score = -Search(1 - side, -beta, -alpha, ply + 1, newDepth, true);
    }
    // A reduced move that fails high is searched again at full depth.
    if (row.reducedSearch && score >= beta && !searchAborted) {
        row.reducedSearch = false;
        score = -Search(1 - side, -beta, -alpha, ply + 1, node.depth - 1, false);
    }
    UnmakeMove(side, move);
    return true;
}

// Internal iterative deepening: a shallower search of a principal-variation node supplies its first move.
static void InternalDeepening(Side side, int alpha, int beta, int ply, int depth, bool allowNull) {
    const int score = Search(side, alpha, beta, ply, depth - IidReduction, allowNull);
    if (score <= alpha) Search(side, -MateScore, beta, ply, depth - IidReduction, allowNull);
    plyState[ply].hashMove = plyState[ply].bestMove;
}

// Runs the moves of the node; the node's score.
static int SearchMoves(Side side, int ply, NodeState& node) {
    PlyState& row = plyState[ply];
    int bound = BoundUpper;
    pvEnd[ply + 1] = ply;
    row.bestMove = 0;
    row.pickStage = PickStart;
    Move move;
    if (row.inCheck) {
        move = NextEvasion(side, ply);
        if (CaptureList[ply][0] == 0) {
            pvEnd[ply + 1] = ply - 1;
            return MatedAt(ply);
        }
    } else {
        move = NextMove(side, ply);
    }
    for (; move != 0; move = row.inCheck ? NextEvasion(side, ply) : NextMove(side, ply)) {
        int score = 0;
        if (!SearchMove(side, move, ply, node, score)) continue;
        if (searchAborted) return node.beta;
        if (score <= node.alpha) continue;
        row.bestMove = move;
        if (score >= node.beta) {
            StoreHash(side, node.depth, ply, BoundLower, score, move, node.mateThreat);
            UpdateHistory(side, move, ply, node.depth);
            return score;
        }
        node.alpha = score;
        UpdatePV(ply, move);
        bound = BoundExact;
    }
    // No legal move: checkmate (every evasion was illegal) or stalemate.
    if (node.legalCount == 0) {
        node.alpha = row.inCheck ? MatedAt(ply) : 0;
        bound = BoundExact;
    }
    StoreHash(side, node.depth, ply, bound, node.alpha, row.bestMove, node.mateThreat);
    return node.alpha;
}

int Search(Side side, int alpha, int beta, int ply, int depth, bool allowNull) {
    const bool pvNode = beta - alpha != 1;
    if (depth <= 0) return Quiesce(side, alpha, beta, ply, pvNode ? ply + 1 : ply);
    if (nodesToCheck <= 0 && TimeUp()) searchAborted = true;
    if (ply > MaxPly || searchAborted) return beta;
    PlyState& row = plyState[ply];
    if (fiftyCount[ply - 1] >= FiftyMoveLimit) return IsMated(side, ply) ? MatedAt(ply) : 0;
    keyHistory[rootFifty + ply - 1] = row.hashKey;
    if (IsRepetition(ply)) return 0;
    if (MateScore - ply < alpha) return alpha;

    NodeState node{alpha, beta, depth, pvNode, false};
    row.bestMove = 0;
    row.hashMove = 0;

    const int hashScore = ProbeHash(side, depth, ply, beta, node.mateThreat, allowNull);
    if (hashScore != NoScore && !pvNode && HashCutoff(hashScore, row.hashBound, alpha, beta)) return hashScore;

    if (tablebasesPresent && PopCount(Occupied) <= 4) {
        const int result = ProbeTablebase(side, ply);
        if (result != NoScore) {
            tablebaseHits++;
            return side == Black ? -result : result;
        }
    }

    if (NullMoveAllowed(side, alpha, beta, ply, depth, node.mateThreat, allowNull)) {
        int score = 0;
        if (TryNullMove(side, alpha, beta, ply, depth, node.mateThreat, score) != NullResult::Searched) return score;
    }

    if (pvNode && row.hashMove == 0 && depth > IidDepth) InternalDeepening(side, alpha, beta, ply, depth, allowNull);

    return SearchMoves(side, ply, node);
}
