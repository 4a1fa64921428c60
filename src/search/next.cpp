// The staged move picker: one move at a time, the likeliest cut-off moves first.
#include "search/next.h"

#include "board/init.h"
#include "movegen/escape.h"
#include "movegen/genmoves.h"
#include "search/history.h"
#include "search/see.h"

int CaptureScore[MoveListPlies][MoveRowSize];

namespace {

// Stages of NextMove, in the order they run: 0, 2, 3, 4, 5, 11, 12, 6, 7, 8, 9, 10.
enum PickStage {
    PickHashMove = 0,
    PickGenerateCaptures = 2,
    PickGoodCaptures = 3,
    PickKiller1 = 4,
    PickKiller2 = 5,
    PickGenerateQuiet = 6,
    PickFirstHistory = 7,
    PickHistory = 8,
    PickQuiet = 9,
    PickLosingCaptures = 10,
    PickOldKiller1 = 11,
    PickOldKiller2 = 12,
};

// NextEvasion uses the stages 0 (hash move), 2 (ordering), 3 (captures) and 9 (the others).
enum EvasionStage { EvadeHashMove = 0, EvadeOrder = 2, EvadeCaptures = 3, EvadeOthers = 9 };

}  // namespace

void SortByScore(int ply) {
    Move* list = CaptureList[ply];
    int* score = CaptureScore[ply];
    const int n = static_cast<int>(list[0]);
    for (int i = 2; i <= n; i++) {
        const Move move = list[i];
        const int value = score[i];
        int j = i - 1;
        for (; j >= 1 && score[j] < value; j--) {
            list[j + 1] = list[j];
            score[j + 1] = score[j];
        }
        list[j + 1] = move;
        score[j + 1] = value;
    }
}

int CaptureOrder(Move move) {
    return 8 * PieceValue[6 + CapturedKind(move)] + 8 * PieceValue[6 + PromotionKind(move)] -
           PieceValue[6 + MovingKind(move)];
}

// Generates the captures, drops the hash move (already tried) and orders the rest.
static void PrepareCaptures(Side side, int ply) {
    GenerateCaptures(side, ply);
    Move* list = CaptureList[ply];
    const Move hashMove = plyState[ply].hashMove;
    int n = 0;
    for (Move i = 1; i <= list[0]; i++)
        if (list[i] != hashMove) {
            list[++n] = list[i];
            CaptureScore[ply][n] = CaptureOrder(list[i]);
        }
    list[0] = n;
    SortByScore(ply);
    plyState[ply].pickNext = 1;
}

// The next capture that does not lose material; losing ones are marked for the last stage.
static Move NextGoodCapture(Side side, int ply) {
    PlyState& row = plyState[ply];
    const Move* list = CaptureList[ply];
    while (row.pickNext <= static_cast<int>(list[0])) {
        const int i = row.pickNext++;
        const int exchange = StaticExchange(side, list[i]);
        CaptureScore[ply][i] = exchange >= 0 ? exchange : LosingCapture;
        if (exchange >= 0) return list[i];
    }
    return 0;
}

// A killer is tried when it is not the hash move and can be played here.
static bool KillerUsable(Side side, int ply, Move killer) {
    return killer != 0 && killer != plyState[ply].hashMove && IsValidMove(side, killer, ply);
}

// Killers of two plies up are tried only when they are not this ply's killers.
static bool OldKillerUsable(Side side, int ply, Move killer) {
    return killer != Killers[ply][1] && killer != Killers[ply][2] && KillerUsable(side, ply, killer);
}

// Removes the hash move and the four killers from the quiet list: they have had their turn.
static void StrikeTriedQuiets(int ply) {
    PlyState& row = plyState[ply];
    Move* list = QuietList[ply];
    const Move tried[5] = {row.hashMove, Killers[ply][1], Killers[ply][2], Killers[ply - 2][1], Killers[ply - 2][2]};
    for (Move i = 1; i <= list[0]; i++) {
        if (list[i] == 0) continue;
        for (Move t : tried)
            if (list[i] == t) {
                list[i] = 0;
                row.pickLeft--;
                break;
            }
    }
}

// The remaining quiet move of the greatest positive history counter (the first on ties), struck out.
static Move TakeBestHistory(Side side, int ply) {
    Move* list = QuietList[ply];
    const int* history = side == White ? HistoryWhite : HistoryBlack;
    int best = 0, bestSlot = 0;
    for (Move i = 1; i <= list[0]; i++)
        if (list[i] != 0 && history[FromToKey(list[i])] > best) {
            best = history[FromToKey(list[i])];
            bestSlot = static_cast<int>(i);
        }
    if (bestSlot == 0) return 0;
    const Move move = list[bestSlot];
    list[bestSlot] = 0;
    plyState[ply].pickLeft--;
    return move;
}

// The remaining quiet moves in generation order.
static Move NextPlainQuiet(int ply) {
    PlyState& row = plyState[ply];
    Move* list = QuietList[ply];
    if (row.pickLeft <= 0) return 0;
    row.pickLeft--;
    while (list[++row.pickQuiet] == 0) {}
    const Move move = list[row.pickQuiet];
    list[row.pickQuiet] = 0;
    return move;
}

static Move NextLosingCapture(int ply) {
    PlyState& row = plyState[ply];
    const Move* list = CaptureList[ply];
    while (row.pickNext <= static_cast<int>(list[0])) {
        const int i = row.pickNext++;
        if (CaptureScore[ply][i] == LosingCapture) return list[i];
    }
    return 0;
}

Move NextMove(Side side, int ply) {
    PlyState& row = plyState[ply];
    Move move = 0;
    switch (row.pickStage) {
    case PickHashMove:
        row.pickStage = PickGenerateCaptures;
        if (row.hashMove != 0 && IsValidMove(side, row.hashMove, ply)) return row.hashMove;
        [[fallthrough]];
    case PickGenerateCaptures:
        row.pickStage = PickGoodCaptures;
        PrepareCaptures(side, ply);
        [[fallthrough]];
    case PickGoodCaptures:
        if ((move = NextGoodCapture(side, ply))) return move;
        row.pickStage = PickKiller1;
        [[fallthrough]];
    case PickKiller1:
        row.pickStage = PickKiller2;
        if (KillerUsable(side, ply, Killers[ply][1])) return Killers[ply][1];
        [[fallthrough]];
    case PickKiller2:
        row.pickStage = PickOldKiller1;
        if (KillerUsable(side, ply, Killers[ply][2])) return Killers[ply][2];
        [[fallthrough]];
    case PickOldKiller1:
        row.pickStage = PickOldKiller2;
        if (OldKillerUsable(side, ply, Killers[ply - 2][1])) return Killers[ply - 2][1];
        [[fallthrough]];
    case PickOldKiller2:
        row.pickStage = PickGenerateQuiet;
        if (OldKillerUsable(side, ply, Killers[ply - 2][2])) return Killers[ply - 2][2];
        [[fallthrough]];
    case PickGenerateQuiet:
        row.pickStage = PickFirstHistory;
        GenerateQuiet(side, ply);
        row.pickLeft = static_cast<int>(QuietList[ply][0]);
        [[fallthrough]];
    case PickFirstHistory:
        row.pickStage = PickHistory;
        StrikeTriedQuiets(ply);
        [[fallthrough]];
    case PickHistory:
        if ((move = TakeBestHistory(side, ply))) return move;
        row.pickStage = PickQuiet;
        row.pickQuiet = 0;
        [[fallthrough]];
    case PickQuiet:
        if ((move = NextPlainQuiet(ply))) return move;
        row.pickStage = PickLosingCaptures;
        row.pickNext = 1;
        [[fallthrough]];
    default: return NextLosingCapture(ply);
    }
}

// Capture evasions to the front, in their order, the others behind them in theirs.
static void CapturesFirst(int ply) {
    Move* list = CaptureList[ply];
    int captures = 0;
    for (Move i = 1; i <= list[0]; i++)
        if (list[i] & CaptureFlag) {
            const Move move = list[i];
            for (int j = static_cast<int>(i); j > captures + 1; j--) list[j] = list[j - 1];
            list[++captures] = move;
        }
}

// The non-capture evasions, after the captures in the list.
static Move NextOtherEvasion(int ply) {
    PlyState& row = plyState[ply];
    while (row.pickNext > 0) {
        const Move move = CaptureList[ply][row.pickCount + row.pickLeft - row.pickNext-- + 1];
        if (move != row.hashMove) return move;
    }
    return 0;
}

Move NextEvasion(Side side, int ply) {
    PlyState& row = plyState[ply];
    const Move* list = CaptureList[ply];
    switch (row.pickStage) {
    case EvadeHashMove:
        row.pickStage = EvadeOrder;
        row.pickCount = GenerateEvasions(side, ply);
        if (row.hashMove != 0 && IsValidMove(side, row.hashMove, ply)) return row.hashMove;
        [[fallthrough]];
    case EvadeOrder:
        if (row.pickCount == 0) {
            row.pickStage = EvadeOthers;
            row.pickNext = row.pickLeft = static_cast<int>(list[0]);
            return NextOtherEvasion(ply);
        }
        row.pickStage = EvadeCaptures;
        row.pickNext = row.pickCount;
        CapturesFirst(ply);
        [[fallthrough]];
    case EvadeCaptures:
        while (row.pickNext > 0) {
            const Move move = list[row.pickCount - row.pickNext-- + 1];
            if (move != row.hashMove) return move;
        }
        row.pickStage = EvadeOthers;
        row.pickNext = row.pickLeft = static_cast<int>(list[0]) - row.pickCount;
        [[fallthrough]];
    default: return NextOtherEvasion(ply);
    }
}
