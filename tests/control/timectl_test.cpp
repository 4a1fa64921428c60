#include "control/timectl.h"

#include "control/x.h"
#include "helpers.h"

struct BudgetCase {
    const char* name;
    int mode;
    bool xboard;
    int perSession;
    int left;            // movesLeft before
    int clock;           // timeLeft, centiseconds
    int increment;       // seconds
    int fixed;           // seconds
    int budget;
    int interval;
    bool extra;
    int leftAfter;
};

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
        {"no time left", TimeModeIncrement, false, 0, 0, 0, 0, 0, 0, 100000, false, 0},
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
