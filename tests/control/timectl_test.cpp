#include "control/timectl.h"

#include <algorithm>

#include "control/x.h"
#include "helpers.h"

namespace {

struct BudgetCase {
    const char* name;
    int mode;
    bool xboard;
    int perSession;
    int left;       // movesLeft before
    int clock;      // timeLeft, centiseconds
    int increment;  // seconds
    int fixed;      // seconds
    int budget;
    int interval;
    bool extra;
    int leftAfter;
};

}  // namespace

TEST(TimeBudget, FormulasByTimeControl) {
    InitEngineOnce();
    const BudgetCase cases[] = {
        {"start-up: ten seconds a move", TimeModeFixed, false, 0, 0, 0, 0, 10, 1000, 50000, false, 0},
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
TEST(TimeBudget, NoBudgetOvershootsTheClock) {
    InitEngineOnce();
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
