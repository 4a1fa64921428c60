/*
 * Checks what Think returns, prints and leaves in the engine's globals, on positions whose outcome
 * is known beforehand. PrepareSearch sets up the board, empties the tables and fixes the depth
 * limit. It also turns postThinking off, so a test that wants lines switches it on afterwards.
 * OutputOf then captures what Think prints, and the globals are read before another run replaces
 * them.
 */
#include "search/think.h"

#include <regex>

#include "movegen/captures.h"
#include "movegen/make.h"
#include "search/pv.h"
#include "search/root.h"
#include "search/search.h"
#include "searchtest.h"

namespace {

// The score drops by 2 for each further move to the mate: 32699, 32697 and 32695 for mates in 1, 2
// and 3. An empty move leaves the engine's choice unchecked.
struct MateCase {
    const char* fen;
    const char* move;
    int score;
    const char* shown;  // the score piece of the last UCI line
};

}  // namespace

struct Thinking : FreshEngine {};

TEST_F(Thinking, FindsMatesWithExactScores) {
    const MateCase cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "a1a8", 32699, "score mate 1 "},
        {"k7/8/2K5/8/8/8/8/7R w - -", "c6b6", 32697, "score mate 2 "},
        {"7r/8/8/8/3k4/8/8/K7 b - -", "", 32695, "score mate 3 "},
    };
    for (const MateCase& c : cases) {
        SCOPED_TRACE(c.fen);
        PrepareSearch(c.fen, 12);
        postThinking = true;
        Move move = 0;
        const std::string output = OutputOf([&] { move = Think(); });
        EXPECT_EQ(lastScore, c.score);
        // Only a mate in one sets the flag; the longer mates, though scored exactly, must leave it
        // clear.
        EXPECT_EQ(mateFound, c.score == 32699);
        if (*c.move) {
            EXPECT_EQ(move, FindMove(c.move));
        }
        const std::string lastLine = output.substr(output.rfind("info depth"));
        EXPECT_NE(lastLine.find(c.shown), std::string::npos) << lastLine;
    }
}

TEST_F(Thinking, TwoMateIterationsEndTheSearch) {
    PrepareSearch("6k1/5ppp/8/8/8/8/8/R5K1 w - -", 20);
    postThinking = true;
    const std::string output = OutputOf([] { Think(); });
    EXPECT_NE(output.find("info depth 4 "), std::string::npos);
    // The first iteration is depth 3, so depths 3 and 4 both see the mate and depth 5 must not
    // start, though the limit is 20.
    EXPECT_EQ(output.find("info depth 5 "), std::string::npos);
}

TEST_F(Thinking, NoMoveAndSingleMovePositions) {
    struct Case {
        const char* fen;
        const char* line;
        const char* move;
    };
    const Case cases[] = {
        {"7k/5Q2/6K1/8/8/8/8/8 b - -", "1/2-1/2 {StaleMate}\n", ""},
        {"6Rk/5K2/8/8/8/8/8/8 b - -", "", "h8h7"},
        {"R6k/6pp/8/8/8/8/8/6K1 b - -", "1-0 {White Mates}\n", ""},
        {"6k1/8/8/8/8/8/5PPP/3r2K1 w - -", "0-1 {Black Mates}\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        PrepareSearch(c.fen, 6);
        postThinking = true;
        // Starts as a non-zero value, so the 0 expected without a legal move must come from Think
        // itself.
        Move move = 1;
        const std::string output = OutputOf([&] { move = Think(); });
        if (*c.move) {
            EXPECT_EQ(move, FindMove(c.move));
            EXPECT_EQ(output, "");
            EXPECT_EQ(lastScore, 0);
        } else {
            EXPECT_EQ(move, 0u);
            EXPECT_EQ(output, c.line);
        }
    }
}

TEST_F(Thinking, DepthLimitBelowThreeSearchesNothing) {
    PrepareSearch(StartPosition, 2);
    postThinking = true;
    Move move = 0;
    const std::string output = OutputOf([&] { move = Think(); });
    EXPECT_EQ(output, "");
    // Without an iteration the answer is the head of the root list; entry 0 of the list holds the
    // count, so the first move is at 1.
    EXPECT_EQ(move, QuietList[1][1]);
    EXPECT_NE(move, 0u);
}

// Two searches of the same position from cleared tables: the same move, score, nodes and lines.
TEST_F(Thinking, SearchIsDeterministic) {
    for (const char* fen : {Kiwipete, "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - -"}) {
        SCOPED_TRACE(fen);
        std::string outputs[2];
        Move moves[2];
        std::uint64_t nodes[2];
        for (int run = 0; run < 2; run++) {
            PrepareSearch(fen, 7);
            postThinking = true;
            outputs[run] = OutputOf([&] { moves[run] = Think(); });
            nodes[run] = nodeCount;
        }
        EXPECT_EQ(moves[0], moves[1]);
        EXPECT_EQ(nodes[0], nodes[1]);
        // The lines differ only in the times they show.
        const std::regex times(" time [0-9]+| nps [0-9]+");
        EXPECT_EQ(std::regex_replace(outputs[0], times, ""), std::regex_replace(outputs[1], times, ""));
    }
}
