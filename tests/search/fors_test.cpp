#include "search/fors.h"

#include "board/init.h"
#include "eval/eval.h"
#include "movegen/captures.h"
#include "movegen/escape.h"
#include "movegen/make.h"
#include "movegen/movetext.h"
#include "search/pv.h"
#include "search/search.h"
#include "searchtest.h"

static std::string CheckList(int ply) {
    std::string text;
    for (Move i = 1; i <= CaptureList[ply][0]; i++) text += MoveText(CaptureList[ply][i]) + " ";
    return text;
}

struct CheckingMoves : FreshEngine {};

TEST_F(CheckingMoves, QuietChecksAndUncoveringMen) {
    struct Case {
        const char* fen;
        const char* checks;
    };
    const Case cases[] = {
        {"6k1/8/8/8/6N1/8/8/6K1 w - -", "g4f6 g4h6 "},
        // A double step that would check needs its first square empty.
        {"8/8/8/3k4/8/8/2P5/4K3 w - -", "c2c4 "},
        {"8/8/8/3k4/8/2n5/2P5/4K3 w - -", ""},
        {"8/8/8/8/2k5/8/1P1P4/4K3 w - -", "b2b3 d2d3 "},
        // Bishops, rooks, then queens, each to the squares that see the king.
        {"4k3/8/8/8/8/8/8/R3K2B w - -", "h1c6 a1a8 "},
        {"4k3/8/8/8/8/8/8/3QK3 w - -", "d1e2 d1a4 d1h5 d1d7 d1d8 "},
        {"4k3/3p4/8/8/2K5/8/8/8 b - -", "d7d5 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        LoadPosition(c.fen);
        GenerateChecks(sideToMove, 1, 0);
        EXPECT_EQ(CheckList(1), c.checks);
    }
}

TEST_F(CheckingMoves, UncoveringKnightGetsEveryMoveAndCapturesAreMarked) {
    LoadPosition("4k3/8/3p4/8/4N3/8/8/4RK2 w - -");
    const Move capture = FindMove("e4d6");
    CaptureList[1][1] = 77;
    GenerateChecks(White, 1, 1);
    EXPECT_EQ(CaptureList[1][1], 77u);  // the first start entries stay
    EXPECT_EQ(CaptureList[1][0], 9u);   // eight knight moves after the kept entry
    bool found = false;
    for (Move i = 2; i <= CaptureList[1][0]; i++)
        if (CaptureList[1][i] == capture) found = true;
    EXPECT_TRUE(found);
    EXPECT_TRUE(capture & CaptureFlag);
    EXPECT_EQ(CapturedKind(capture), 1);
}

struct Quiescence : FreshEngine {};

TEST_F(Quiescence, EdgesOfTheQuiescenceSearch) {
    // At ply 50 the static score stands, even in check.
    PrepareSearch("4k3/8/8/8/8/8/4r3/4K3 w - -", 0);
    plyState[50] = plyState[1];
    EXPECT_EQ(Quiesce(White, -MateScore, MateScore, 50, 50), Evaluate(White, 50, -MateScore, MateScore));

    // The half-move clock at 100 is a draw before anything else, also for a mated side.
    PrepareSearch("R5k1/5ppp/8/8/8/8/8/6K1 b - -", 0);
    rootFifty = 0;
    plyState[2] = plyState[1];
    fiftyCount[1] = 100;
    EXPECT_EQ(Quiesce(Black, -MateScore, MateScore, 2, 2), 0);
    fiftyCount[1] = 1;
    EXPECT_EQ(Quiesce(Black, -MateScore, MateScore, 2, 2), 2 - MateScore - 1);

    // Stand pat at or above beta returns at once: no move is made.
    PrepareSearch("3k4/8/8/8/8/8/1QQ5/4K3 w - -", 0);
    plyState[2] = plyState[1];
    fiftyCount[1] = 1;
    nodeCount = 0;
    EXPECT_EQ(Quiesce(White, 0, 1, 2, 2), Evaluate(White, 2, 0, 1));
    EXPECT_EQ(nodeCount, 0u);
}

// In check with only illegal evasions: the bishop's check through d6 can be blocked only by the
// en-passant capture, which takes both pawns off the fifth rank and opens it to the rook; every flight
// square is covered. The quiescence search scores it mated, as the full-width search does.
TEST_F(Quiescence, CheckWithOnlyIllegalEvasionsIsMate) {
    const char* fen = "7k/n1p1b3/8/p1KpP2r/8/4n3/8/q7 w - d6";
    PrepareSearch(fen, 0);
    GenerateEvasions(White, 1);
    ASSERT_EQ(CaptureList[1][0], 1u);  // the capture alone
    ASSERT_TRUE(CaptureList[1][1] & EnPassantFlag);
    rootFifty = 0;
    fiftyCount[1] = 1;
    plyState[2] = plyState[1];
    EXPECT_EQ(Quiesce(White, -MateScore, MateScore, 2, 2), 2 - MateScore - 1);
    EXPECT_EQ(Quiesce(White, -100, 100, 2, 2), 2 - MateScore - 1);
    PrepareSearch(fen, 0);
    EXPECT_EQ(Search(White, -MateScore, MateScore, 1, 1, false), 1 - MateScore - 1);
}

TEST_F(Quiescence, LosingCapturesAndChecksAreNotSearched) {
    // The queen can take a defended pawn with check; by static exchange that loses the queen.
    PrepareSearch("6k1/6p1/8/8/8/8/8/Q5K1 w - -", 0);
    plyState[2] = plyState[1];
    fiftyCount[1] = 1;
    rootFifty = 0;
    nodeCount = 0;
    const int standPat = Evaluate(White, 2, -MateScore, MateScore);
    EXPECT_EQ(Quiesce(White, -MateScore, MateScore, 2, 1), standPat);
    EXPECT_EQ(nodeCount, 0u);
    // Quiet checks are tried when the ply allows them.
    Quiesce(White, -MateScore, MateScore, 2, 2);
    EXPECT_GT(nodeCount, 0u);
}
