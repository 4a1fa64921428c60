// The staged move picker: one move at a time, the likeliest cut-off moves first.
#include "search/next.h"

#include "board/init.h"
#include "movegen/escape.h"
#include "movegen/genmoves.h"
#include "search/history.h"
#include "search/see.h"

int CaptureScore[MoveListPlies][MoveRowSize];

namespace {

// Stages of NextMove, in the order they run.
enum PickStage {
    PickHashMove = PickStart,
    PickGenerateCaptures,
    PickGoodCaptures,
    PickKiller1,
    PickKiller2,
    PickOldKiller1,
    PickOldKiller2,
    PickGenerateQuiet,
    PickFirstHistory,
    PickHistory,
    PickQuiet,
    PickLosingCaptures,
};

// Stages of NextEvasion, in the order they run: the hash move, then the evasions with the captures
// moved to the front, each kind in generation order.
enum EvasionStage { EvadeHashMove = PickStart, EvadeOrder, EvadeInOrder };

}  // namespace

// The history stage at each ply. A scan finds the best counter among the quiet moves left; when the
// counters have not changed since the last scan of the ply (below a node of depth 1 only the quiescence
// search runs, which leaves them alone), the slots of positive counter left are sorted once, best first
// and in list order on ties, and taken from that order while the counters stay unchanged.
static int HistoryOrder[MoveListPlies][MoveRowSize];
static int historyOrderNext[MoveListPlies], historyOrderEnd[MoveListPlies];
static bool historyScanned[MoveListPlies], historyOrdered[MoveListPlies];
static std::uint32_t historySeen[MoveListPlies];

void SortByScore(Move* list, int* score) {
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
    SortByScore(CaptureList[ply], CaptureScore[ply]);
    plyState[ply].pickNext = 1;
}

// The next capture that does not lose material; losing ones are marked for the last stage.
static Move NextGoodCapture(Side side, int ply) {
    PlyState& row = plyState[ply];
    const Move* list = CaptureList[ply];
    while (row.pickNext <= static_cast<int>(list[0])) {
        const int i = row.pickNext++;
        const bool losing = ExchangeLoses(side, list[i]);
        CaptureScore[ply][i] = losing ? LosingCapture : 0;
        if (!losing) return list[i];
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

// Strikes the quiet move of the slot out of the list and returns it.
static Move TakeQuiet(int ply, int slot) {
    Move* list = QuietList[ply];
    const Move move = list[slot];
    list[slot] = 0;
    plyState[ply].pickLeft--;
    return move;
}

// The slot of the remaining quiet move of the greatest positive counter (the first on ties), or 0.
// A struck slot holds 0, whose key a1-a1 no move has, so its counter stays 0 and never wins: the scan
// needs no test for struck slots.
static int BestHistorySlot(const int* history, int ply) {
    const Move* list = QuietList[ply];
    const int n = static_cast<int>(list[0]);
    int best = 0, bestSlot = 0;
    for (int i = 1; i <= n; i++) {
        const int value = history[FromToKey(list[i])];
        if (value > best) {
            best = value;
            bestSlot = i;
        }
    }
    return bestSlot;
}

// Sorts the slots of positive counter left into HistoryOrder row ply, best first, in list order on ties.
static void OrderHistorySlots(const int* history, int ply) {
    const Move* list = QuietList[ply];
    int* order = HistoryOrder[ply];
    int value[MoveRowSize];
    int n = 0;
    for (int i = 1; i <= static_cast<int>(list[0]); i++) {
        const int v = history[FromToKey(list[i])];
        if (v <= 0) continue;
        int j = n++;
        for (; j > 0 && value[j - 1] < v; j--) {
            value[j] = value[j - 1];
            order[j] = order[j - 1];
        }
        value[j] = v;
        order[j] = i;
    }
    historyOrderNext[ply] = 0;
    historyOrderEnd[ply] = n;
}

// The remaining quiet move of the greatest positive history counter (the first on ties), struck out.
static Move TakeBestHistory(Side side, int ply) {
    const int* history = side == White ? HistoryWhite : HistoryBlack;
    const bool unchanged = historyScanned[ply] && historySeen[ply] == historyChanges;
    if (unchanged && !historyOrdered[ply]) {
        OrderHistorySlots(history, ply);
        historyOrdered[ply] = true;
    }
    if (unchanged) {
        if (historyOrderNext[ply] == historyOrderEnd[ply]) return 0;
        return TakeQuiet(ply, HistoryOrder[ply][historyOrderNext[ply]++]);
    }
    historyScanned[ply] = true;
    historyOrdered[ply] = false;
    historySeen[ply] = historyChanges;
    const int slot = BestHistorySlot(history, ply);
    return slot ? TakeQuiet(ply, slot) : 0;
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
        historyScanned[ply] = false;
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
    case PickLosingCaptures:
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
        row.pickStage = EvadeInOrder;
        if (row.pickCount > 0) CapturesFirst(ply);
        row.pickNext = 1;
        [[fallthrough]];
    case EvadeInOrder:
    default:
        while (row.pickNext <= static_cast<int>(list[0])) {
            const Move move = list[row.pickNext++];
            if (move != row.hashMove) return move;
        }
        return 0;
    }
}
