#include "search/search.h"

#include "board/attacks.h"
#include "movegen/captures.h"

#include "control/gamerecord.h"
#include "movegen/make.h"
#include "search/history.h"
#include "search/pv.h"
#include "search/think.h"
#include "searchtest.h"

// Makes the move at ply 1 and searches the reply at ply 2, as the root does; the score for the side at ply 2.
static int SearchAfter(const char* move, int depth, int alpha = -MateScore, int beta = MateScore) {
    rootFifty = GameKeySlot();
    const Move m = FindMove(move);
    EXPECT_TRUE(MakeMove(sideToMove, m, 1));
    plyState[2].inCheck = IsAttacked(sideToMove, plyState[1].kingSquare[1 - sideToMove]);
    const int score = Search(1 - sideToMove, alpha, beta, 2, depth, true);
    UnmakeMove(sideToMove, m);
    return score;
}

struct Search : FreshEngine {};

TEST_F(Search, RepetitionOnThePathScoresZero) {
    PrepareSearch(StartPosition, 0);
    for (const char* move : {"g1f3", "g8f6", "f3g1"}) PlayGameMove(FindMove(move));
    // Black's knight back to g8 brings the start position again: a draw, however deep the search.
    EXPECT_EQ(SearchAfter("f6g8", 4), 0);
}

TEST_F(Search, FiftyMovesScoreZeroUnlessMated) {
    // White's rook move either mates (a8) or not (b1); the clock reaches 100 with it.
    PrepareSearch("6k1/5ppp/8/8/8/8/8/R5K1 w - -", 0);
    fiftyCount[0] = 99;
    EXPECT_EQ(SearchAfter("a1b1", 3, -200, 200), 0);
    EXPECT_EQ(SearchAfter("a1a8", 3), 2 - MateScore - 1);
    fiftyCount[0] = 90;
    EXPECT_LT(SearchAfter("a1b1", 1), -100);  // Black, a rook down, plays on
}

TEST_F(Search, StalemateScoresZeroAndIsStoredExact) {
    PrepareSearch("7k/8/6K1/8/8/8/8/5Q2 w - -", 0);
    EXPECT_EQ(SearchAfter("f1f7", 2), 0);
    const Move move = FindMove("f1f7");
    MakeMove(White, move, 1);
    bool mateThreat = false, allowNull = true;
    EXPECT_EQ(ProbeHash(Black, 2, 2, 0, mateThreat, allowNull), 0);
    EXPECT_EQ(plyState[2].hashBound, BoundExact);
    UnmakeMove(White, move);
}

// With the budget spent, the search stops at the first clock reading and still has a move.
TEST_F(Search, SpentBudgetStopsWithinTheClockInterval) {
    PrepareSearch(Kiwipete, 0);
    moveTimeBudget = 0;
    clockCheckInterval = 1000;
    const Move move = Think();
    EXPECT_TRUE(searchAborted);
    EXPECT_TRUE(IsValidMove(White, move, 1));
    // The clock is read by the first node searched after the countdown ran out: at most one
    // interval plus the quiescence search below one node.
    EXPECT_LT(nodeCount, 1000u + 500u);
}

TEST_F(Search, PassedPawnTests) {
    PrepareSearch("4k3/1p6/8/8/P7/8/6P1/4K3 w - -", 0);
    EXPECT_TRUE(PassedPawnMove(White, 1, 22));   // g3: nothing on f, g, h ahead
    EXPECT_FALSE(PassedPawnMove(White, 1, 32));  // a5: the b7 pawn can take on b6
    EXPECT_FALSE(PassedPawnMove(White, 2, 22));  // not a pawn
    EXPECT_TRUE(PassedPawnAdvance(White, 38));   // g5: free, in the enemy half
    EXPECT_FALSE(PassedPawnAdvance(White, 22));  // g3: not yet in the enemy half
    EXPECT_FALSE(PassedPawnAdvance(White, 52));  // e7: the king stands in front
    EXPECT_TRUE(PassedPawnAdvance(Black, 25));   // b4 for Black: no white pawn on a-c below it
}
