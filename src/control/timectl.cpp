// The time control the engine plays under, and the time budget of one searched move.
#include "control/timectl.h"

#include <algorithm>

#include "control/gamerecord.h"

int movesPerSession;
int movesLeft;
int fixedMoveTime;
int timeIncrement;
int timeLeft;
int interfaceCost;

// Extra time is granted only when half the clock is more than this many centiseconds.
static constexpr int ExtraTimeFloor = 1000;
// No budget may take more than this share (tenths) of the clock: the last move of a period
// and a small clock with a large increment would otherwise lose on time.
static constexpr int MaxClockShareTenths = 7;

// Nodes between two clock readings, by the size of the budget (centiseconds): the clock is read less
// often above LongBudget in a period, and from MediumBudget on.
static constexpr int ClockCheckLong = 250000;
static constexpr int ClockCheckMedium = 100000;
static constexpr int LongBudget = 500;
static constexpr int MediumBudget = 200;

// The interface's cost: the most recent measurements are kept, so that the estimate follows an interface
// whose cost grows as a game goes on, and the estimate is a high percentile of them, which a stray
// scheduler delay or two does not move.
static constexpr int CostSamples = 16;
static constexpr int CostPercentile = 80;
// Less than a centisecond is the resolution of the clocks, not a cost: the budgets stay as they were.
static constexpr std::int64_t NegligibleCostMs = 10;
// No interface can be played under that charges more than a second a move: the estimate stops there.
static constexpr int MaxInterfaceCost = 100;
// The whole game on the clock: the engine expects to play moves up to this move number, and never
// fewer than MovesLeftFloor more, however long the game has gone on. A longer horizon is no safer: under
// an interface whose cost eats most of the clock, it leaves nothing to search with from the opening on.
static constexpr int ExpectedGameMoves = 50;
static constexpr int MovesLeftFloor = 15;

// Measured costs in milliseconds, a ring of the latest CostSamples.
static std::int64_t costSamples[CostSamples];
static int costSampleCount;
static int nextCostSample;

// The clock the interface told, and the clock this turn plays on.
struct ToldClock {
    bool told;
    std::int64_t clockMs;
    std::int64_t incrementMs;
};
static ToldClock lastToldClock;
static ToldClock turnClock;
static Side turnSide;

// The engine's previous move, as far as the next turn's measurement needs it.
struct EngineMoveRecord {
    bool measurable;  // played on a told clock that the next move's clock continues
    std::int64_t clockMs, incrementMs, elapsedMs;
    Side side;
    int moveCount;  // gameMoveCount after it
    int recordTop;  // gameRecordTop after it
    std::uint64_t gameHash;
};
static EngineMoveRecord lastEngineMove;

void SetTimeDefaults() {
    timeMode = TimeModeFixed;
    movesPerSession = 0;
    fixedMoveTime = DefaultFixedMoveTime;
    timeIncrement = 0;
    interfaceCost = 0;
    costSampleCount = nextCostSample = 0;
    lastToldClock.told = turnClock.told = lastEngineMove.measurable = false;
    ComputeTimeBudget();
}

// The whole game on the clock (centiseconds): a thirtieth of it, or a twentieth plus the increment.
static long long WholeGameBudget(long long clock, long long increment) {
    if (increment == 0) return clock / 30;
    return clock / 20 + increment;
}

// A share of the clock for the m moves still to come in this period.
static long long SessionBudget(long long clock, int m) {
    // While more than half the period is to come, xboard games spend 30 % more than an even share.
    if (2 * m > movesPerSession && xboardMode) return clock * 13 / (10 * m);
    if (m == 1) return clock * 7 / 10;
    return clock / m;
}

static int SessionCheckInterval(int budget) {
    if (budget > LongBudget) return ClockCheckLong;
    if (budget > MediumBudget) return ClockCheckMedium;
    return ClockCheckShort;
}

// The whole game on the clock: the moves the engine expects still to play, this one included.
static int ExpectedMovesLeft() { return std::max(ExpectedGameMoves - (gameMoveCount - 1) / 2, MovesLeftFloor); }

void ComputeTimeBudget() {
    if (timeMode == TimeModeFixed) {
        moveTimeBudget = fixedMoveTime;
        clockCheckInterval = ClockCheckShort;
        return;
    }
    const bool session = timeMode == TimeModeSession;
    if (session && movesLeft <= 0) movesLeft = movesPerSession;
    // A period of no moves ("movestogo 0") has no share to give: play as if the game were on the clock.
    const bool period = session && movesLeft > 0;
    // The interface charges its cost to every move still to come: that time is set aside from the clock
    // first. On the whole game's clock the increment pays what it can of each move's cost.
    long long clock = timeLeft;
    long long increment = timeIncrement * 100LL;
    if (period) {
        clock -= static_cast<long long>(interfaceCost) * movesLeft;
    } else {
        clock -= std::max(interfaceCost - increment, 0LL) * ExpectedMovesLeft();
        increment = std::max(increment - interfaceCost, 0LL);
    }
    const long long budget = period ? SessionBudget(clock, movesLeft) : WholeGameBudget(clock, increment);
    const long long usable = std::max(clock, 0LL);
    const long long clockCap = std::min(usable * MaxClockShareTenths / 10, std::max(usable - MoveReserve, 0LL));
    moveTimeBudget = static_cast<int>(std::clamp(budget, 0LL, clockCap));
    if (session) {
        clockCheckInterval = SessionCheckInterval(moveTimeBudget);
        movesLeft--;
    } else {
        clockCheckInterval = moveTimeBudget < MediumBudget ? ClockCheckMedium : ClockCheckLong;
    }
    // With the clock itself the limit, or a short budget, the search must not run on long past its budget.
    // A clock that does not cover the interface's cost leaves a budget of 0: the first clock reading, after
    // ClockCheckShort nodes, ends the search with the best move found so far.
    if (budget > clockCap || moveTimeBudget < ShortBudget) clockCheckInterval = ClockCheckShort;
    halfTimeLeft = static_cast<int>(clock / 2);
    if (halfTimeLeft > moveTimeBudget && halfTimeLeft > ExtraTimeFloor) extraTimeAllowed = true;
}

void ClockTold(std::int64_t clockMs, std::int64_t incrementMs) { lastToldClock = {true, clockMs, incrementMs}; }

// The game the engine plays, as a hash of its set-up position and the moves played from there up to
// the count given (a gameMoveCount).
static std::uint64_t GameHash(int moveCount) {
    std::uint64_t hash = 14695981039346656037ULL;
    const auto mix = [&hash](std::uint64_t word) { hash = (hash ^ word) * 1099511628211ULL; };
    const GameRecordEntry& setUp = gameRecord[0];
    mix(static_cast<std::uint64_t>(setUp.side));
    for (const Bitboard men : setUp.pieces) mix(men);
    for (int i = 0; i < moveCount - 1; i++) mix(static_cast<std::uint64_t>(gameMoves[i]));
    return hash;
}

// The engine moves again in the game of its previous move, after exactly one move of the opponent: no new
// game, no take-back, no moves played in force mode between them.
static bool NextTurnOfLastMove() {
    const EngineMoveRecord& last = lastEngineMove;
    // xboard records every game move, so a take-back shows in the record; a UCI position brings the whole
    // game again, and its move list shows it.
    const bool noTakeBack = !xboardMode || gameRecordTop == last.recordTop + 1;
    return sideToMove == last.side && gameMoveCount == last.moveCount + 1 && noTakeBack &&
           GameHash(last.moveCount) == last.gameHash;
}

// The estimate from the samples kept: their CostPercentile, rounded up to centiseconds and clipped.
static void EstimateInterfaceCost() {
    std::int64_t sorted[CostSamples];
    std::copy(costSamples, costSamples + costSampleCount, sorted);
    const int rank = std::min(costSampleCount * CostPercentile / 100, costSampleCount - 1);
    std::nth_element(sorted, sorted + rank, sorted + costSampleCount);
    const std::int64_t costMs = sorted[rank];
    interfaceCost =
        costMs < NegligibleCostMs ? 0 : static_cast<int>(std::min<std::int64_t>((costMs + 9) / 10, MaxInterfaceCost));
}

// The interface charged chargeMs for a move on which the engine spent elapsedMs. A negative cost, or
// one above the charge, comes from no real interface (a clock set anew, a period's time added): dropped.
static void MeasureInterfaceCost(std::int64_t chargeMs, std::int64_t elapsedMs) {
    const std::int64_t cost = chargeMs - elapsedMs;
    if (cost < 0 || cost > chargeMs) return;
    costSamples[nextCostSample] = cost;
    nextCostSample = (nextCostSample + 1) % CostSamples;
    costSampleCount = std::min(costSampleCount + 1, CostSamples);
    EstimateInterfaceCost();
}

// xboard counts a period's moves by the game's full moves. In a game set up with Black to move, White's
// half of the first full move counts as played: White's first period is a move short, and the engine that
// plays White there would otherwise spend its clock as if one more move were to come before the next time
// is added.
static void FollowInterfacePeriod() {
    const bool whitesFirstMove = gameRecordTop == 1 && gameRecord[0].side == Black && sideToMove == White;
    if (xboardMode && timeMode == TimeModeSession && movesPerSession > 1 && whitesFirstMove &&
        movesLeft == movesPerSession)
        movesLeft = movesPerSession - 1;
}

void StartEngineTurn() {
    FollowInterfacePeriod();
    turnClock = lastToldClock;
    lastToldClock.told = false;
    turnSide = sideToMove;
    const EngineMoveRecord& last = lastEngineMove;
    if (turnClock.told && last.measurable && NextTurnOfLastMove())
        MeasureInterfaceCost(last.clockMs - turnClock.clockMs + last.incrementMs, last.elapsedMs);
    lastEngineMove.measurable = false;
}

void EngineMoveOut(std::int64_t elapsedMs) {
    // The clock of the move after the last of a period has the next period's time added.
    const bool periodEnds = timeMode == TimeModeSession && movesLeft <= 0;
    lastEngineMove = {turnClock.told && timeMode != TimeModeFixed && !periodEnds,
                      turnClock.clockMs,
                      turnClock.incrementMs,
                      elapsedMs,
                      turnSide,
                      gameMoveCount,
                      gameRecordTop,
                      GameHash(gameMoveCount)};
}
