#include "control/timectl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../search/searchtest.h"
#include "board/bitboards.h"
#include "control/engine.h"
#include "control/gamerecord.h"
#include "control/x.h"
#include "helpers.h"
#include "movegen/make.h"
#include "movegen/movetext.h"
#include "search/search.h"

namespace {

struct BudgetCase {
    const char* name;
    int mode;
    bool xboard;
    int perSession;
    int left;       // movesLeft before
    int clock;      // timeLeft, centiseconds
    int increment;  // seconds
    int fixed;      // centiseconds
    int budget;
    int interval;
    bool extra;
    int leftAfter;
};

}  // namespace

struct TimeBudget : FreshEngine {};

TEST_F(TimeBudget, FormulasByTimeControl) {
    SetTimeDefaults();  // no interface cost measured
    const BudgetCase cases[] = {
        {"start-up: ten seconds a move", TimeModeFixed, false, 0, 0, 0, 0, 1000, 1000, 1000, false, 0},
        {"half a second a move", TimeModeFixed, true, 0, 0, 0, 0, 50, 50, 1000, false, 0},
        {"xboard 40 moves in 5 minutes", TimeModeSession, true, 40, 40, 30000, 0, 0, 975, 250000, true, 39},
        {"UCI movestogo 40", TimeModeSession, false, 40, 40, 30000, 0, 0, 750, 250000, true, 39},
        {"last move of a period", TimeModeSession, false, 40, 1, 1000, 0, 0, 700, 250000, false, 0},
        {"an empty period refills", TimeModeSession, false, 20, 0, 4000, 0, 0, 200, 1000, true, 19},
        {"one minute, no increment", TimeModeIncrement, false, 0, 0, 6000, 0, 0, 200, 250000, true, 0},
        {"one minute, two-second increment", TimeModeIncrement, false, 0, 0, 6000, 2, 0, 500, 250000, true, 0},
        {"fifteen seconds", TimeModeIncrement, false, 0, 0, 1500, 0, 0, 50, 100000, false, 0},
        {"no time left", TimeModeIncrement, false, 0, 0, 0, 0, 0, 0, 1000, false, 0},
        // Below half a second of budget the clock is read every thousand nodes.
        {"twelve seconds", TimeModeIncrement, false, 0, 0, 1200, 0, 0, 40, 1000, false, 0},
        {"a second, 40 moves to go", TimeModeSession, false, 40, 40, 100, 0, 0, 2, 1000, false, 39},
        // The reserve for the move's own cost is never spent on the search.
        {"tenth of a second, one-second increment", TimeModeIncrement, false, 0, 0, 10, 1, 0, 5, 1000, false, 0},
        {"last move of a period, 8 cs", TimeModeSession, true, 40, 1, 8, 0, 0, 3, 1000, false, 0},
        {"less than the reserve", TimeModeIncrement, false, 0, 0, 4, 0, 0, 0, 1000, false, 0},
        // Budgets the formulas would set above 70 % of the clock keep 30 % in reserve, and the clock is read often.
        {"small clock, large increment", TimeModeIncrement, false, 0, 0, 100, 5, 0, 70, 1000, false, 0},
        {"xboard, one move per period", TimeModeSession, true, 1, 1, 1000, 0, 0, 700, 1000, false, 0},
        // A period without moves (UCI movestogo 0) is played as a whole game on the clock.
        {"movestogo 0", TimeModeSession, false, 0, 0, 3000, 0, 0, 100, 1000, true, -1},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        timeMode = c.mode;
        xboardMode = c.xboard;
        movesPerSession = c.perSession;
        movesLeft = c.left;
        timeLeft = c.clock;
        timeIncrement = c.increment;
        fixedMoveTime = c.fixed;
        extraTimeAllowed = false;
        ComputeTimeBudget();
        EXPECT_EQ(moveTimeBudget, c.budget);
        EXPECT_EQ(clockCheckInterval, c.interval);
        EXPECT_EQ(extraTimeAllowed, c.extra);
        if (c.mode == TimeModeSession) {
            EXPECT_EQ(movesLeft, c.leftAfter);
        }
    }
    xboardMode = false;
    SetTimeDefaults();
}

// However short the clock, no control's budget reaches into the reserve, and a short budget is watched
// closely enough that the nodes between two clock readings cannot outrun it.
TEST_F(TimeBudget, NoBudgetOvershootsTheClock) {
    SetTimeDefaults();
    for (const int mode : {TimeModeSession, TimeModeIncrement})
        for (const bool xboard : {false, true})
            for (const int increment : {0, 1, 3})
                for (const int perSession : {1, 2, 40})
                    for (int left = 0; left <= 3000; left += left < 200 ? 1 : 37) {
                        SCOPED_TRACE(testing::Message()
                                     << "mode " << mode << " xboard " << xboard << " inc " << increment
                                     << " per period " << perSession << " clock " << left);
                        timeMode = mode;
                        xboardMode = xboard;
                        movesPerSession = perSession;
                        movesLeft = 1 + left % perSession;
                        timeIncrement = mode == TimeModeIncrement ? increment : 0;
                        timeLeft = left;
                        ComputeTimeBudget();
                        ASSERT_GE(moveTimeBudget, 0);
                        ASSERT_LE(moveTimeBudget, std::max(left - MoveReserve, 0));
                        if (moveTimeBudget < ShortBudget) {
                            ASSERT_EQ(clockCheckInterval, ClockCheckShort);
                        }
                    }
    xboardMode = false;
    SetTimeDefaults();
}

// A game between an interface and the engine, which plays White from the start position with its king's
// knight going back and forth, as the opponent does with Black's. Before each engine move the interface
// tells the engine its clock, as xboard or a UCI interface does; the engine's own time for the move is
// given, so that nothing depends on the speed of the machine.
struct HostGame {
    bool uci;
    int periodMoves;  // moves per period, 0 for the whole game on the clock
    int incrementMs;
    std::string moves;  // the game as a UCI interface sends it
    int engineMoves = 0;
    int costFreeBudget = 0;  // the last budget as it would be without any allowance for the interface

    // A fresh engine process starts the game; xboard sets the time control with "level".
    HostGame(bool uciHost, int perPeriod, int clockCs, int increment)
        : uci(uciHost), periodMoves(perPeriod), incrementMs(increment) {
        ResetEngineState();
        uciMode = uci;
        xboardMode = !uci;
        if (!uci) {
            ExecuteCommand("new");
            ExecuteCommand("level " + std::to_string(perPeriod) + " 0:" + std::to_string(clockCs / 100) + " " +
                           std::to_string(increment / 1000));
        }
    }
    void TellClock(int clockMs) {
        if (!uci) {
            ExecuteCommand("time " + std::to_string(clockMs / 10));
            return;
        }
        ExecuteCommand("position startpos" + (moves.empty() ? "" : " moves" + moves));
        std::string go = "go wtime " + std::to_string(clockMs) + " btime 300000";
        if (incrementMs > 0) go += " winc " + std::to_string(incrementMs) + " binc " + std::to_string(incrementMs);
        if (periodMoves > 0) go += " movestogo " + std::to_string(periodMoves - engineMoves % periodMoves);
        ExecuteCommand(go);
    }

    // Plays the knight move of the side to move on the board, and in the game as UCI sends it.
    void PlayKnight() {
        const bool white = sideToMove == White;
        const bool home = PieceOn(SquareFromName(white ? "g1" : "g8")) != 0;
        const char* text = white ? (home ? "g1f3" : "f3g1") : (home ? "g8f6" : "f6g8");
        PlayGameMove(FindMove(text));
        moves += std::string(" ") + text;
    }

    // The engine's turn as the main loop takes it: its start and its budget, ...
    int StartTurn() {
        StartEngineTurn();
        const int measured = interfaceCost, periodLeft = movesLeft;
        interfaceCost = 0;
        ComputeTimeBudget();
        costFreeBudget = moveTimeBudget;
        interfaceCost = measured;
        movesLeft = periodLeft;
        extraTimeAllowed = false;
        ComputeTimeBudget();
        return moveTimeBudget;
    }

    // ... and its move, out elapsedMs after the turn began.
    void Move(int elapsedMs) {
        PlayKnight();
        EngineMoveOut(elapsedMs);
        engineMoves++;
    }

    void EngineMove(int elapsedMs) {
        StartTurn();
        Move(elapsedMs);
    }

    void OpponentMove() { PlayKnight(); }
};

// Engine moves, each taking elapsedMs of the engine's own time, on which the interface spends costMs
// more (a negative cost: the clock told rises by that much more than the increment).
struct Stretch {
    int elapsedMs;
    int costMs;
    int moves;
};

struct CostCase {
    const char* name;
    bool uci;
    int periodMoves;
    int incrementMs;
    std::vector<Stretch> stretches;
    int cost;  // the estimate after them, centiseconds
};

struct InterfaceCost : FreshEngine {};

// The interface's charge for a move is what the clock told before it loses up to the next one, the
// increment added back; what the engine did not spend of it is the interface's cost. No period adds time
// here: the clocks told go on as the charges leave them, so that only the engine's own rules keep a
// period's end out of the measurements.
TEST_F(InterfaceCost, EstimatedFromTheClocksTold) {
    const CostCase cases[] = {
        {"xboard, one move measured", false, 0, 0, {{100, 80, 1}}, 8},
        {"UCI, steady 8 cs", true, 0, 0, {{100, 80, 3}}, 8},
        {"UCI, under a centisecond is no cost", true, 0, 0, {{40, 9, 6}}, 0},
        {"UCI, one centisecond", true, 0, 0, {{40, 10, 3}}, 1},
        {"UCI, rounded up to the centisecond", true, 0, 0, {{40, 71, 3}}, 8},
        {"xboard, the increment counted", false, 0, 2000, {{300, 80, 3}}, 8},
        {"UCI, the increment counted", true, 0, 1000, {{1500, 120, 3}}, 12},
        {"UCI, half a second's increment counted", true, 0, 500, {{700, 60, 3}}, 6},
        {"UCI, a second a move at most", true, 0, 0, {{100, 3000, 3}}, 100},
        // A clock that rises (set anew, time added) wipes none of the measurements out.
        {"xboard, clock rises", false, 0, 0, {{100, 80, 2}, {100, -500, 20}}, 8},
        {"UCI, engine slower than the charge", true, 0, 0, {{100, 80, 2}, {900, -300, 20}}, 8},
        // A negative time of the engine's own leaves a cost above the whole charge: impossible.
        {"xboard, cost above the charge", false, 0, 0, {{100, 80, 2}, {-400, 900, 1}, {100, 80, 1}}, 8},
        // The next period's time comes with the first move after a period's last: no measurement spans it.
        {"xboard, two moves a period", false, 2, 0, {{100, 80, 1}, {100, 500, 1}, {100, 80, 2}}, 8},
        {"UCI, movestogo 3", true, 3, 0, {{100, 80, 2}, {100, 500, 1}, {100, 80, 2}}, 8},
        // A few stray delays do not move the estimate; a cost that keeps coming does, even if only on
        // every fourth move, and a cost that rises is followed.
        {"xboard, three outliers in sixteen", false, 0, 0, {{50, 80, 14}, {50, 900, 3}}, 8},
        {"xboard, every fourth move dearer",
         false,
         0,
         0,
         {{50, 40, 3}, {50, 120, 1}, {50, 40, 3}, {50, 120, 1}, {50, 40, 3}, {50, 120, 1}, {50, 40, 3}, {50, 120, 1}},
         12},
        {"UCI, a rising cost is followed", true, 0, 0, {{50, 40, 40}, {50, 120, 8}}, 12},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostGame game(c.uci, c.periodMoves, 6000, c.incrementMs);
        int clockMs = 60000;
        for (const Stretch& stretch : c.stretches)
            for (int i = 0; i < stretch.moves; i++) {
                game.TellClock(clockMs);
                game.EngineMove(stretch.elapsedMs);
                game.OpponentMove();
                clockMs += game.incrementMs - stretch.elapsedMs - stretch.costMs;
            }
        game.TellClock(clockMs);
        StartEngineTurn();
        EXPECT_EQ(interfaceCost, c.cost);
    }
}

// What comes between two engine turns, the clock told for the second included; and whether the second
// turn measures the first move's cost, which only two consecutive engine moves of one game may do.
struct BetweenCase {
    const char* name;
    bool uci;
    void (*between)(HostGame& game, int clockMs);
    bool measured;
};

TEST_F(InterfaceCost, PairsOnlyConsecutiveMovesOfOneGame) {
    const BetweenCase cases[] = {
        {"xboard, the opponent's move", false,
         [](HostGame& g, int clockMs) {
             g.OpponentMove();
             g.TellClock(clockMs);
         },
         true},
        {"xboard, the opponent's move in force mode", false,
         [](HostGame& g, int clockMs) {
             ExecuteCommand("force");
             g.OpponentMove();
             g.TellClock(clockMs);
             ExecuteCommand("go");
         },
         true},
        // A clock told for the move before is no news of this one's.
        {"xboard, no clock told", false, [](HostGame& g, int) { g.OpponentMove(); }, false},
        {"xboard, the engine switched to the other side", false,
         [](HostGame& g, int clockMs) {
             g.OpponentMove();
             ExecuteCommand("force");
             ExecuteCommand("black");
             g.TellClock(clockMs);
             ExecuteCommand("go");
         },
         false},
        {"xboard, moves the engine did not play", false,
         [](HostGame& g, int clockMs) {
             ExecuteCommand("force");
             for (int i = 0; i < 3; i++) g.OpponentMove();
             g.TellClock(clockMs);
             ExecuteCommand("go");
         },
         false},
        {"xboard, a new game", false,
         [](HostGame& g, int clockMs) {
             ExecuteCommand("new");
             g.TellClock(clockMs);
         },
         false},
        {"xboard, a take-back", false,
         [](HostGame& g, int clockMs) {
             g.OpponentMove();
             ExecuteCommand("remove");
             g.TellClock(clockMs);
         },
         false},
        {"xboard, a position set up", false,
         [](HostGame& g, int clockMs) {
             g.OpponentMove();
             ExecuteCommand("setboard rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 6 4");
             g.TellClock(clockMs);
         },
         false},
        {"UCI, the opponent's move", true,
         [](HostGame& g, int clockMs) {
             g.OpponentMove();
             g.TellClock(clockMs);
         },
         true},
        {"UCI, a new game", true,
         [](HostGame& g, int clockMs) {
             g.moves.clear();
             g.TellClock(clockMs);
         },
         false},
        {"UCI, another game as long", true,
         [](HostGame& g, int clockMs) {
             g.moves = " b1c3 b8c6 c3b1 c6b8 g1f3 g8f6";
             g.TellClock(clockMs);
         },
         false},
        {"UCI, the same moves from another position", true,
         [](HostGame& g, int clockMs) {
             g.OpponentMove();
             ExecuteCommand("position fen r1bqkbnr/pppppppp/2n5/8/8/2N5/PPPPPPPP/R1BQKBNR w KQkq - 0 1 moves" +
                            g.moves);
             ExecuteCommand("go wtime " + std::to_string(clockMs) + " btime 60000 winc 1000 binc 1000");
         },
         false},
    };
    for (const BetweenCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostGame game(c.uci, 0, 6000, 1000);
        // Three moves at 8 cs of the interface's each give the estimate; then a move that would measure 50.
        int clockMs = 60000;
        for (int i = 0; i < 3; i++) {
            if (i > 0) game.OpponentMove();
            game.TellClock(clockMs);
            game.EngineMove(100);
            clockMs += 1000 - 180;
        }
        ASSERT_EQ(interfaceCost, 8);
        clockMs += 180 - 600;
        c.between(game, clockMs);
        game.EngineMove(100);
        EXPECT_EQ(interfaceCost, c.measured ? 50 : 8);
    }
}

struct GameCase {
    const char* name;
    bool uci;
    int periodMoves;
    int clockCs;  // the whole game's or a period's
    int incrementMs;
    int costMs;
    int moves;
    int cost;  // the estimate
};

// Games in which the engine spends its whole budget on every move and the interface charges a steady cost
// on top. The clock must last the game: through the moves a whole game is expected to take, through two
// periods, or for good when an increment pays the cost. A new process plays its first move as if there
// were no cost, and a negligible cost leaves every budget as it would be without any allowance.
TEST_F(InterfaceCost, BudgetsSetTheCostAside) {
    const GameCase cases[] = {
        {"xboard, 5 s sudden death, 8 cs", false, 0, 500, 0, 80, 50, 8},
        {"UCI, 5 s sudden death, 8 cs", true, 0, 500, 0, 80, 50, 8},
        {"UCI, 10 s and half a second a move, 8 cs", true, 0, 1000, 500, 80, 100, 8},
        {"xboard, 40 moves in 10 s, 8 cs", false, 40, 1000, 0, 80, 80, 8},
        {"UCI, 40 moves in 10 s, 8 cs", true, 40, 1000, 0, 80, 80, 8},
        {"UCI, 2 s and 1 s a move, 30 cs", true, 0, 200, 1000, 300, 100, 30},
        {"xboard, 1 minute sudden death, no cost", false, 0, 6000, 0, 0, 80, 0},
        {"UCI, 1 minute sudden death, 5 ms", true, 0, 6000, 0, 5, 80, 0},
        {"UCI, 40 moves in a minute, 5 ms", true, 40, 6000, 0, 5, 80, 0},
    };
    for (const GameCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostGame game(c.uci, c.periodMoves, c.clockCs, c.incrementMs);
        int clockMs = c.clockCs * 10;
        bool shrunk = false;
        for (int i = 0; i < c.moves; i++) {
            SCOPED_TRACE(testing::Message() << "move " << i + 1 << ", clock " << clockMs << " ms");
            ASSERT_GT(clockMs, 0);
            game.TellClock(clockMs);
            const int budget = game.StartTurn();
            game.Move(budget * 10);
            game.OpponentMove();
            if (i == 0 || c.cost == 0) {
                ASSERT_EQ(budget, game.costFreeBudget);
            } else {
                ASSERT_EQ(interfaceCost, c.cost);
                ASSERT_LE(budget, game.costFreeBudget);
                shrunk = shrunk || budget < game.costFreeBudget;
            }
            clockMs += c.incrementMs - budget * 10 - c.costMs;
            if (c.periodMoves > 0 && game.engineMoves % c.periodMoves == 0) clockMs += c.clockCs * 10;
        }
        EXPECT_GT(clockMs, 0);
        EXPECT_EQ(shrunk, c.cost > 0);
    }
}

// xboard adds a period's time when the game's full move number reaches the end of the period. In a game set
// up with Black to move, White's first period is therefore a move short; every other period is whole. The
// engine's last move of a period, the one that keeps only 30 % of the clock in reserve, must be the move
// after which xboard adds the time.
TEST_F(TimeBudget, PeriodsEndWhereXboardAddsTheTime) {
    struct PeriodCase {
        const char* name;
        const char* fen;
        Side engine;
        std::vector<int> lastMoves;  // the engine's moves, counted from 1, that end a period
    };
    const char* const whiteFirst = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const char* const blackFirst = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";
    const PeriodCase cases[] = {
        {"White to move, engine White", whiteFirst, White, {20, 40}},
        {"White to move, engine Black", whiteFirst, Black, {20, 40}},
        {"Black to move, engine White", blackFirst, White, {19, 39}},
        {"Black to move, engine Black", blackFirst, Black, {20, 40}},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostGame game(false, 20, 3000, 0);
        ExecuteCommand(std::string("setboard ") + c.fen);
        if (sideToMove != c.engine) game.OpponentMove();
        std::vector<int> lastMoves;
        for (int move = 1; move <= 45; move++) {
            game.TellClock(30000);
            game.StartTurn();
            if (movesLeft == 0) lastMoves.push_back(move);  // the budget was this period's last share
            game.Move(100);
            game.OpponentMove();
        }
        EXPECT_EQ(lastMoves, c.lastMoves);
    }
}

// A clock that does not cover what the interface will charge for the moves to come leaves nothing to search
// for: the engine still moves, at once, at its first clock reading.
TEST_F(InterfaceCost, ClockShortOfTheCostGivesTheShortestSearch) {
    PrepareSearch(StartPosition, 0);
    SetTimeDefaults();
    xboardMode = true;
    ExecuteCommand("level 0 10 0");
    const auto turn = [](const char* clock) {
        ExecuteCommand(clock);
        engineToMove = true;
        const std::string output = OutputOf([] { PlayEngineMove(); });
        EXPECT_EQ(output.substr(0, 5), "move ") << output;
        Move reply = 0;
        ASSERT_GT(FindMoves(
                      sideToMove, 1, [](Move) { return true; }, reply),
                  0);
        PlayGameMove(reply);
    };
    // Two moves a one-ply search apart, on a clock that loses 30 s: the cost is as high as an estimate goes.
    ExecuteCommand("sd 1");
    turn("time 60000");
    turn("time 57000");
    EXPECT_EQ(interfaceCost, 100);
    depthLimited = false;
    turn("time 1000");
    EXPECT_EQ(moveTimeBudget, 0);
    EXPECT_EQ(clockCheckInterval, ClockCheckShort);
    EXPECT_LE(nodeCount, 2u * ClockCheckShort);
    SetTimeDefaults();
    xboardMode = false;
    searchAborted = false;  // the search stopped by the clock leaves its flag for the next caller of Search
}
