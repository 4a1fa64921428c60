/*
 * Compares move-tree counts with known totals. Only positions at the full depth count, so a mate
 * or stalemate before it gives 0.
 */
#include "movegen/perft.h"

#include "helpers.h"

struct Perft : FreshEngine {};

TEST_F(Perft, CountsMatchKnownTotals) {
    struct Case {
        const char* fen;
        int depth;
        std::uint64_t nodes;
    };
    const Case cases[] = {
        {StartPosition, 3, 8'902},
        {Kiwipete, 2, 2'039},
        {MostMoves, 1, 218},
        {MostMoves, 2, 99},
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -", 3, 0},  // mated
        {"7k/5Q2/6K1/8/8/8/8/8 b - -", 2, 0},                                 // stalemated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        LoadPosition(c.fen);
        // PerftCount leaves its result in this global, so each case starts from zero.
        perftNodes = 0;
        PerftCount(sideToMove, c.depth, 1);
        EXPECT_EQ(perftNodes, c.nodes);
    }
}
