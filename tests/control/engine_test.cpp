/*
 * Checks a whole engine turn: the move chosen, its effect on the game state and the text printed.
 * A test sets up a position with PrepareSearch, then EngineTurn sets the global depth limit and
 * turn flag and captures what PlayEngineMove prints. Draw claims, mates and resignations are
 * judged from that text, and the last test sends the same mate through the program's own input.
 */
#include "control/engine.h"

#include "../search/searchtest.h"
#include "control/config.h"
#include "control/gamerecord.h"
#include "control/x.h"
#include "movegen/move.h"
#include "search/think.h"

// The engine's turn in the position, searched to depth; what it prints.
static std::string EngineTurn(int depth) {
    depthLimited = true;
    depthLimit = depth;
    engineToMove = true;
    return OutputOf([] { PlayEngineMove(); });
}

struct EngineMove : FreshEngine {};

TEST_F(EngineMove, PlaysRecordsAndPrintsTheMove) {
    PrepareSearch("6k1/5ppp/8/8/8/8/8/R5K1 w - -", 4);
    // The count is one more than the moves recorded, so the first move lands in gameMoves[0] and
    // leaves 2 here.
    gameMoveCount = 1;
    const BoardSnapshot before = BoardSnapshot::Take();
    const Move mate = FindMove("a1a8");
    EXPECT_EQ(EngineTurn(4), "bestmove a1a8\n1-0 {White Mates}\n");
    EXPECT_FALSE(engineToMove);
    EXPECT_EQ(sideToMove, Black);
    EXPECT_EQ(lastMoveText, "a1a8");
    EXPECT_EQ(gameMoveCount, 2);
    EXPECT_EQ(gameMoves[0], FromToKey(mate));
    EXPECT_EQ(BoardFaults(1, Black), "");
    EXPECT_TRUE(plyState[1].inCheck);
    ExecuteCommand("undo");
    EXPECT_EQ(sideToMove, White);
    EXPECT_TRUE(BoardSnapshot::Take() == before);
}

TEST_F(EngineMove, ProtocolFormAndClaims) {
    struct Case {
        const char* fen;
        bool xboard;
        int fifty;
        const char* output;
    };
    const Case cases[] = {
        {"3r2k1/4P3/8/8/8/8/8/4K3 w - -", true, 0, "move e7d8q\n"},
        {"3r2k1/4P3/8/8/8/8/8/4K3 w - -", false, 0, "bestmove e7d8q\n"},
        {"4k2n/8/8/8/8/8/1p6/2K5 w - -", false, 0, "bestmove c1b2\n1/2-1/2 {Insufficient Material}\n"},
        // With no legal move nothing is played: the search has printed the result.
        {"R6k/6pp/8/8/8/8/8/6K1 b - -", false, 0, "1-0 {White Mates}\n"},
        // The clock at 99: any move brings the fifty-move claim.
        {"4k3/8/8/8/8/8/8/R3K3 w - -", false, 99, "1/2-1/2 {50 Moves Rule}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        PrepareSearch(c.fen, 4);
        xboardMode = c.xboard;
        // Setting up a FEN does not read its half-move clock, so the count is set by hand, and
        // only after PrepareSearch.
        fiftyCount[0] = c.fifty;
        const std::string output = EngineTurn(4);
        if (c.fifty == 0) {
            EXPECT_EQ(output, c.output);
        } else {
            // Several quiet moves are open to White and the case does not fix which is played, so
            // only the closing claim is compared.
            EXPECT_TRUE(output.ends_with(c.output)) << output;
        }
    }
}

// Three hopeless moves in a row resign, a fourth says it again, and a better score resets the count.
TEST_F(EngineMove, ResignsAfterThreeHopelessMoves) {
    PrepareSearch("rrk5/8/8/8/8/8/8/7K w - -", 3);
    resignEnabled = true;
    resignThreshold = 750;
    resignCount = 0;
    const char* blackMoves[] = {"c8d8", "d8e8", "e8f8", "f8g8"};  // never the same position twice
    const bool resigns[] = {false, false, true, true};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const std::string output = EngineTurn(3);
        EXPECT_LT(lastScore, -750);
        EXPECT_EQ(output.find("resign\n") != std::string::npos, resigns[i]) << output;
        // Black's reply is played by hand, which gives White the move again for the next
        // EngineTurn.
        PlayGameMove(FindMove(blackMoves[i]));
    }
    // The position is as lost as before; raising the threshold is what makes its score count as
    // acceptable, so the count returns to 0.
    resignThreshold = 32767;
    EXPECT_EQ(EngineTurn(3).find("resign"), std::string::npos);
    EXPECT_EQ(resignCount, 0);
}

TEST_F(EngineMove, UciGameThroughTheProgram) {
    const std::string output = RunEngine("uci\nposition fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ngo depth 4\nquit\n");
    // The trailing space keeps a depth such as 40 from matching.
    EXPECT_NE(output.find("info depth 4 "), std::string::npos);
    EXPECT_NE(output.find("bestmove a1a8\n1-0 {White Mates}\n"), std::string::npos) << output;
}
