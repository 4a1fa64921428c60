// The time control the engine plays under, and the time budget of one searched move.
#pragma once

#include <cstdint>

#include "board/params.h"  // the search limits this unit sets: timeMode, moveTimeBudget ...

// Nodes between two clock readings on a short budget, and under a fixed time a move, which must end inside
// itself: a fraction of a millisecond of searching on a fast machine.
inline constexpr int ClockCheckShort = 1000;
// Budgets below this many centiseconds have the clock read every ClockCheckShort nodes.
inline constexpr int ShortBudget = 50;
// Ten seconds a move, the console's time control until a protocol sets one (centiseconds).
inline constexpr int DefaultFixedMoveTime = 1000;
// A fixed time a move up to this many seconds: its centiseconds still fit the budget.
inline constexpr int MaxFixedSeconds = 1000000;
// Centiseconds of the clock that no budget may touch: they pay for what a move costs beyond its search
// (the root list, the output, the interface's latency) and for the nodes between two clock readings.
inline constexpr int MoveReserve = 5;

extern int movesPerSession;
extern int movesLeft;
extern int fixedMoveTime;  // centiseconds
extern int timeIncrement;  // seconds
extern int timeLeft;       // centiseconds on the engine's clock

// Centiseconds the interface's clock charges each engine move beyond the engine's own time for it (drawing
// the board, the pipes, the scheduler), estimated from the engine's recent moves; 0 until there is a
// measurement, and while the cost is negligible. It outlives the games: it belongs to the interface.
extern int interfaceCost;

// No protocol yet: ten seconds a move, with its budget ready for a search started outside the main loop,
// and no interface measured.
void SetTimeDefaults();

// Sets the budget, the clock-check interval and the extra-time values for the next searched move.
void ComputeTimeBudget();

// What the interface has just told the engine of its own clock (xboard "time", UCI "wtime"/"btime"), with
// the increment it adds after each move, both in milliseconds.
void ClockTold(std::int64_t clockMs, std::int64_t incrementMs);

// The engine's turn begins. Its moves left in the period are counted as xboard counts them. When its
// previous move was the one before in this game, the clock told since shows what the interface charged for
// that move: beyond the engine's own time for it, a measurement of the interface's cost.
void StartEngineTurn();

// The engine's move of this turn is played and printed, elapsedMs after the turn began.
void EngineMoveOut(std::int64_t elapsedMs);
