// Every position of the perft file, to the deepest depth of at most about five million leaves
// (every depth with KELVO_PERFT_FULL=1).
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "helpers.h"
#include "movegen/perft.h"

TEST(PerftSuite, EveryPositionMatchesItsCounts) {
    InitEngineOnce();
    const bool full = std::getenv("KELVO_PERFT_FULL") != nullptr;
    const std::uint64_t limit = full ? ~std::uint64_t{0} : 5'500'000;
    std::ifstream file(TEST_DATA "/perft.epd");
    ASSERT_TRUE(file) << TEST_DATA "/perft.epd";
    std::string line;
    int positions = 0;
    while (std::getline(file, line)) {
        if (line.empty()) continue;
        const std::string fen = line.substr(0, line.find(';'));
        SCOPED_TRACE(line);
        LoadPosition(fen);
        std::istringstream fields(line.substr(fen.size()));
        std::string depthTag;
        std::uint64_t expected = 0;
        int depth = 0;
        while (fields >> depthTag >> expected) {
            depth++;
            ASSERT_EQ(depthTag, ";D" + std::to_string(depth));
            if (expected > limit) break;
            perftNodes = 0;
            PerftCount(sideToMove, depth, 1);
            ASSERT_EQ(perftNodes, expected) << "depth " << depth;
        }
        positions++;
    }
    EXPECT_EQ(positions, 182);
}
