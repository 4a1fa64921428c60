// Search test helpers: a depth-limited search from a cleared table that the clock never stops.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "control/timectl.h"
#include "helpers.h"
#include "movegen/make.h"
#include "search/hash.h"
#include "search/pv.h"
#include "search/think.h"

inline constexpr std::uint32_t TestHashBuckets = 65536;

// Sets the position up with empty tables; searches stop only at depth (no depth limit when 0). The
// rest of the engine's state is the fresh start's, which every test's fixture gives it.
inline void PrepareSearch(std::string_view fen, int depth) {
    if (hashBuckets != TestHashBuckets) AllocateHash(TestHashBuckets);
    LoadPosition(fen);
    ClearHash();
    hashAge = 0;
    postThinking = false;
    moveTimeBudget = 1 << 30;
    clockCheckInterval = ClockCheckShort;
    extraTimeAllowed = extraTimeInUse = false;
    depthLimited = depth > 0;
    depthLimit = depth;
    ResetSearchState();
}

// Makes the moves the root's principal variation, each found in the position the ones before it lead to;
// the board is left as it was. Their words, in order.
inline std::vector<Move> SetRootLine(std::initializer_list<std::string_view> texts) {
    std::vector<Move> line;
    for (std::string_view text : texts) {
        const int ply = static_cast<int>(line.size()) + 1;
        line.push_back(FindMove(text, ply));
        EXPECT_TRUE(MakeMove(sideToMove, line.back(), ply)) << text;
        sideToMove = 1 - sideToMove;
    }
    for (std::size_t i = line.size(); i > 0; i--) {
        sideToMove = 1 - sideToMove;
        UnmakeMove(sideToMove, line[i - 1]);
    }
    for (std::size_t i = 0; i < line.size(); i++) pvTable[1][i + 1] = line[i];
    pvEnd[1] = static_cast<int>(line.size());
    return line;
}
