#include "search/root.h"

#include <algorithm>
#include <regex>
#include <vector>

#include "board/platform.h"
#include "movegen/captures.h"
#include "movegen/genmoves.h"
#include "movegen/make.h"
#include "movegen/movetext.h"
#include "movegen/perft.h"
#include "search/next.h"
#include "search/pv.h"
#include "search/search.h"
#include "search/think.h"
#include "searchtest.h"

// A search line with a clock that shows 0 (a start in the future) and a fixed line a7a8q c7b6.
static std::string InfoLine(int score, char mark, bool xboard, int pvLength = 2) {
    PrepareSearch("8/P1k5/8/8/8/8/8/4K3 w - -", 0);
    postThinking = true;
    xboardMode = xboard;
    tablebaseHits = 0;
    searchStartTime = NowMs() + 100000;
    SetRootLine({"a7a8q", "c7b6"});
    pvEnd[1] = pvLength;
    nodeCount = 150000;
    return OutputOf([&] { PrintSearchInfo(5, score, mark); });
}

struct SearchOutput : FreshEngine {};

TEST_F(SearchOutput, LineFormats) {
    struct Case {
        int score;
        char mark;
        bool xboard;
        int pv;
        const char* line;
    };
    const Case cases[] = {
        {35, 'e', false, 2, "info depth 5 time 0 nodes 150000 score cp 35 pv a7a8q c7b6 \n"},
        {35, 'l', false, 2, "info depth 5 time 0 nodes 150000 score cp 35 upperbound pv a7a8q c7b6 \n"},
        {-20, 'h', false, 2, "info depth 5 time 0 nodes 150000 score cp -20 lowerbound pv a7a8q c7b6 \n"},
        {32699, 'l', false, 2, "info depth 5 time 0 nodes 150000 score mate 1 pv a7a8q c7b6 \n"},
        {32697, 'e', false, 2, "info depth 5 time 0 nodes 150000 score mate 2 pv a7a8q c7b6 \n"},
        {-32698, 'e', false, 2, "info depth 5 time 0 nodes 150000 score mate -1 pv a7a8q c7b6 \n"},
        {35, 'e', false, 0, "info depth 5 time 0 nodes 150000 score cp 35 pv \n"},
        {35, 'e', true, 2, "5 35 0 150000 a7a8q c7b6 \n"},
        {32699, 'e', true, 1, "5 32766 0 150000 a7a8q \n"},
        {32697, 'e', true, 2, "5 32764 0 150000 a7a8q c7b6 \n"},
        {-32698, 'h', true, 0, "5 -32765 0 150000 \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(InfoLine(c.score, c.mark, c.xboard, c.pv), c.line);
    }
}

TEST_F(SearchOutput, SpeedTablebaseHitsAndSilence) {
    InfoLine(0, 'e', false);
    tablebaseHits = 3;
    searchStartTime = NowMs() - 2000;
    const std::string line = OutputOf([] { PrintSearchInfo(7, 0, 'e'); });
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(line, parts,
                                 std::regex("info depth 7 time ([0-9]+)0 nodes 150000 nps ([0-9]+) "
                                            "score cp 0 tbhits 3 pv a7a8q c7b6 \n")));
    EXPECT_EQ(std::stoull(parts[2]), 150000 * 100 / std::stoull(parts[1]));
    EXPECT_GE(lastClockReading, searchStartTime + 2000);

    postThinking = false;
    EXPECT_EQ(OutputOf([] { PrintSearchInfo(7, 0, 'e'); }), "");
}

struct RootList : FreshEngine {};

TEST_F(RootList, LegalMovesBestFirstAndMoveToFront) {
    // The pinned knight's moves are illegal and dropped; the rest are ordered by their scores, moves of
    // equal score in the order generated: the quiet moves, then the captures.
    PrepareSearch("4k3/8/8/8/1q6/B7/3N4/4K2R w K -", 0);
    perftNodes = 0;
    PerftCount(White, 1, 1);
    GenerateQuiet(White, 1);
    GenerateCaptures(White, 1);
    std::vector<Move> generated(QuietList[1] + 1, QuietList[1] + 1 + QuietList[1][0]);
    generated.insert(generated.end(), CaptureList[1] + 1, CaptureList[1] + 1 + CaptureList[1][0]);
    const auto place = [&](Move move) { return std::find(generated.begin(), generated.end(), move); };
    BuildRootList(White);
    const Move* list = QuietList[1];
    ASSERT_GT(list[0], 4u);
    EXPECT_EQ(list[0], perftNodes);
    int ties = 0;
    for (Move i = 1; i <= list[0]; i++) {
        EXPECT_NE(FromSquare(list[i]), 11) << "the pinned knight moved";
        if (i > 1) {
            EXPECT_GE(CaptureScore[1][i - 1], CaptureScore[1][i]);
        }
        if (i > 1 && CaptureScore[1][i - 1] == CaptureScore[1][i]) {
            ties++;
            EXPECT_LT(place(list[i - 1]), place(list[i])) << MoveText(list[i - 1]) << " " << MoveText(list[i]);
        }
    }
    EXPECT_GT(ties, 2);
    const Move first = list[1], third = list[3], fourth = list[4];
    MoveToFront(fourth);
    EXPECT_EQ(list[1], fourth);
    EXPECT_EQ(list[2], first);
    EXPECT_EQ(list[4], third);
    const Move count = list[0];
    MoveToFront(0);
    EXPECT_EQ(list[0], count);
    EXPECT_EQ(list[1], fourth);
}

struct RootSearch : FreshEngine {};

// New-best and aspiration lines from depth 5 on; UCI current-move lines from depth 8 on, in UCI mode only.
TEST_F(RootSearch, WhichLinesEachDepthPrints) {
    for (bool uci : {false, true}) {
        SCOPED_TRACE(uci);
        PrepareSearch("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -", 8);
        postThinking = true;
        uciMode = uci;
        const std::string output = OutputOf([] { Think(); });
        EXPECT_EQ(output.find("info currmove") != std::string::npos, uci);
        const std::size_t firstCurrent = output.find("info currmove");
        if (uci) {
            EXPECT_GT(firstCurrent, output.find("info depth 7 "));
            EXPECT_LT(firstCurrent, output.find("info depth 8 "));
        }
        for (int depth = 3; depth <= 4; depth++) {
            const std::string head = "info depth " + std::to_string(depth) + " ";
            const std::size_t first = output.find(head);
            EXPECT_NE(first, std::string::npos);
            EXPECT_EQ(output.find(head, first + 1), std::string::npos) << "one line at depth " << depth;
        }
    }
}

// The text without its " time N" and " nps N" figures.
static std::string WithoutClockFigures(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 6, " time ") == 0 || text.compare(i, 5, " nps ") == 0) {
            i = text.find(' ', i + 1) + 1;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') i++;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// The search with its clock read (and found spent) after n nodes, for every n up to the whole search:
// what it prints is the beginning of what the whole search prints, the clock figures taken out. A
// search cut short inside the null-move search of a root move's probe used to announce that move and
// search it again.
TEST_F(RootSearch, ASearchCutShortPrintsNothingMore) {
    const auto run = [](int interval) {
        PrepareSearch("8/4k3/8/2b5/8/4K3/3N4/8 w - -", 8);
        postThinking = true;
        uciMode = true;
        moveTimeBudget = interval > 0 ? 0 : 1 << 30;
        clockCheckInterval = interval > 0 ? interval : ClockCheckShort;
        const std::string output = OutputOf([] { Think(); });
        return WithoutClockFigures(output);
    };
    const std::string whole = run(0);
    const std::uint64_t nodes = nodeCount;
    ASSERT_NE(whole.find("info currmove"), std::string::npos);
    for (std::uint64_t n = 1; n < nodes; n++) {
        SCOPED_TRACE(n);
        std::string cut = run(static_cast<int>(n));
        // Cut before its first report, the search still names its move, on a line of its own at the end.
        if (cut.find("info depth") == std::string::npos) {
            const std::size_t summary = cut.rfind("info nodes ");
            ASSERT_NE(summary, std::string::npos) << cut;
            cut.erase(summary);
        }
        ASSERT_TRUE(whole.starts_with(cut)) << cut;
    }
}
