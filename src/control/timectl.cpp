// The time control the engine plays under, and the time budget of one searched move.
#include "control/timectl.h"

#include <algorithm>
#include <climits>

#include "control/x.h"

int timeMode;
int movesPerSession;
int movesLeft;
int fixedMoveTime;
int timeIncrement;
int timeLeft;
int moveTimeBudget;
int clockCheckInterval;
int halfTimeLeft;
bool extraTimeAllowed;
bool extraTimeInUse;
bool depthLimited;
int depthLimit;

// Extra time is granted only when half the clock is more than this many centiseconds.
static constexpr int ExtraTimeFloor = 1000;
// No budget may take more than this share (tenths) of the clock: the last move of a period
// and a small clock with a large increment would otherwise lose on time.
static constexpr int MaxClockShareTenths = 7;

void SetTimeDefaults() {
    timeMode = TimeModeFixed;
    movesPerSession = 0;
    fixedMoveTime = 10;
    timeIncrement = 0;
    ComputeTimeBudget();
}

// The whole game on the clock: a thirtieth of it, or a twentieth plus the increment.
static int WholeGameBudget() {
    if (timeIncrement == 0) return timeLeft / 30;
    return timeLeft / 20 + timeIncrement * 100;
}

// A share of the time left for the moves still to come in this period.
static int SessionBudget() {
    if (movesLeft <= 0) movesLeft = movesPerSession;
    const int m = movesLeft;
    // A period of no moves ("movestogo 0") has no share to give: play as if the game were on the clock.
    if (m <= 0) return WholeGameBudget();
    const long long left = timeLeft;
    // While more than half the period is to come, xboard games spend 30 % more than an even share.
    if (2 * m > movesPerSession && xboardMode) return static_cast<int>(left * 13 / (10 * m));
    if (m == 1) return static_cast<int>(left * 7 / 10);
    return timeLeft / m;
}

// Nodes between two clock readings, by the size of the budget.
static constexpr int ClockCheckLong = 250000;
static constexpr int ClockCheckMedium = 100000;

static int SessionCheckInterval(int budget) {
    if (budget > 500) return ClockCheckLong;
    if (budget > 200) return ClockCheckMedium;
    return ClockCheckShort;
}

void ComputeTimeBudget() {
    if (timeMode == TimeModeFixed) {
        moveTimeBudget = static_cast<int>(std::min<long long>(fixedMoveTime * 100LL, INT_MAX));
        clockCheckInterval = ClockCheckFixed;
        return;
    }
    const bool session = timeMode == TimeModeSession;
    const int budget = session ? SessionBudget() : WholeGameBudget();
    const int clock = std::max(timeLeft, 0);
    const int clockCap = std::min(static_cast<int>(static_cast<long long>(clock) * MaxClockShareTenths / 10),
                                  std::max(clock - MoveReserve, 0));
    moveTimeBudget = std::clamp(budget, 0, clockCap);
    if (session) {
        clockCheckInterval = SessionCheckInterval(moveTimeBudget);
        movesLeft--;
    } else {
        clockCheckInterval = moveTimeBudget < 200 ? ClockCheckMedium : ClockCheckLong;
    }
    // With the clock itself the limit, or a short budget, the search must not run on long past its budget.
    if (budget > clockCap || moveTimeBudget < ShortBudget) clockCheckInterval = ClockCheckShort;
    halfTimeLeft = timeLeft / 2;
    if (halfTimeLeft > moveTimeBudget && halfTimeLeft > ExtraTimeFloor) extraTimeAllowed = true;
}
