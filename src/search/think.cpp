// Iterative deepening: the search entry for the game position.
#include "search/think.h"

#include <cstdlib>

#include "board/fuzzcaps.h"
#include "board/platform.h"
#include "movegen/captures.h"
#include "movegen/make.h"
#include "search/hash.h"
#include "search/history.h"
#include "search/pv.h"
#include "search/root.h"
#include "search/search.h"

bool mateFound;
int lastScore;
static int savedTimeBudget;  // the budget put aside while the raised budget is in force

static constexpr int FirstDepth = 3;
// Iterations without a depth limit: the node search stops at MaxPly, so deeper ones add nothing.
static constexpr int MaxDepth = MaxPly + 1;
// The aspiration window's half width around the last score.
static constexpr int AspirationWidth = 40;
// Two iterations in a row finding a mate end the search.
static constexpr int MateIterations = 2;
// A root move into a tablebase position ends the search after this depth.
static constexpr int TablebaseRootDepth = 5;

// After an aspiration failure the search may use half the clock, when the time control allows it.
static void RaiseBudget() {
    if (!extraTimeAllowed || extraTimeInUse) return;
    savedTimeBudget = moveTimeBudget;
    moveTimeBudget = halfTimeLeft;
    extraTimeInUse = true;
}

// One iteration: root searches until the score falls inside the window. False when the search must stop.
static bool Iterate(int depth, Move& best, int& score) {
    for (;;) {
        score = RootSearch(sideToMove, windowLow, windowHigh, depth);
        if (plyState[1].bestMove != 0) best = plyState[1].bestMove;
        if (searchAborted) return false;
        if (score == -MateScore) {
            best = 0;  // no legal move
            return false;
        }
        if (score == MateScore - 1) mateFound = true;
        if (std::abs(score) >= MateBound) return true;
        if (score <= windowLow) {
            if (depth >= ReportDepth) PrintSearchInfo(depth, score, 'l');
            windowLow = -MateScore;
            RaiseBudget();
            continue;
        }
        StorePV(sideToMove, 1);
        if (score < windowHigh) return true;
        if (depth >= ReportDepth) PrintSearchInfo(depth, score, 'h');
        best = pvTable[1][1];
        MoveToFront(best);
        RaiseBudget();
        windowHigh = MateScore;
    }
}

void ResetSearchState() {
    nodeCount = 0;
    tablebaseHits = 0;
    ClearHistory();
    nodesToCheck = clockCheckInterval;
    lastTimeCheck = searchStartTime;
    searchAborted = false;
    mateFound = false;
    windowLow = -MateScore - 1;
    windowHigh = MateScore + 1;
    lastScore = 0;
}

Move Think() {
    FuzzCapSearch();
    searchStartTime = NowMs();  // the root list is part of the move's time
    BuildRootList(sideToMove);
    ResetSearchState();
    const Move* root = QuietList[1];
    if (root[0] == 1) {
        PrintSearchSummary(root[1]);
        return root[1];
    }

    Move best = root[0] > 0 ? root[1] : 0;
    pvTable[1][1] = best;
    tablebaseWin = tablebaseQuietRoot = false;
    int mateStreak = 0;
    bool reported = false;
    if (!depthLimited) depthLimit = MaxDepth;
    for (int depth = FirstDepth; depth <= depthLimit; depth++) {
        extraTimeInUse = false;
        if (tablebaseWin) break;
        iterationDepth = depth;
        int score = 0;
        if (!Iterate(depth, best, score)) break;
        if (extraTimeAllowed && extraTimeInUse) {
            extraTimeInUse = false;
            moveTimeBudget = savedTimeBudget;
        }
        const bool mate = std::abs(score) > MateBound;
        windowLow = mate ? -MateScore : score - AspirationWidth;
        windowHigh = mate ? MateScore : score + AspirationWidth;
        PrintSearchInfo(depth, score, 'e');
        reported = true;
        best = pvTable[1][1];
        MoveToFront(best);
        lastScore = score;
        // Another iteration would take longer than the half of the budget that is left.
        if (timeMode != TimeModeFixed && 2 * ElapsedCentiseconds() > moveTimeBudget) break;
        if (tablebaseQuietRoot && depth > TablebaseRootDepth) break;
        mateStreak = score > MateBound ? mateStreak + 1 : 0;
        if (mateStreak >= MateIterations) break;
    }
    if (!reported && best != 0) PrintSearchSummary(best);
    return best;
}
