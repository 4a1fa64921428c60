// Every position of the perft file, each a test of its own, to the deepest depth of at most about five
// million leaves (every depth with KELVO_PERFT_FULL=1).
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "helpers.h"
#include "movegen/perft.h"

// The file's lines of a position and its counts, ";D1 20 ;D2 400 ...".
static std::vector<std::string> PerftLines() {
    std::vector<std::string> lines;
    std::ifstream file(std::string(TestData) + "/perft.epd");
    for (std::string line; std::getline(file, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(PerftFile, HoldsEveryPosition) { EXPECT_EQ(PerftLines().size(), 182u) << TestData << "/perft.epd"; }

class PerftSuite : public FreshEngine, public testing::WithParamInterface<std::string> {};

TEST_P(PerftSuite, MatchesItsCounts) {
    const std::string& line = GetParam();
    const bool full = std::getenv("KELVO_PERFT_FULL") != nullptr;
    const std::uint64_t limit = full ? ~std::uint64_t{0} : 5'500'000;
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
    EXPECT_GT(depth, 0) << "no counts";
}

// Each named by its line of the file: Positions/PerftSuite.MatchesItsCounts/Line12.
INSTANTIATE_TEST_SUITE_P(Positions, PerftSuite, testing::ValuesIn(PerftLines()),
                         [](const testing::TestParamInfo<std::string>& line) {
                             return "Line" + std::to_string(line.index + 1);
                         });
