// Search test helpers: a depth-limited search from a cleared table that the clock never stops.
#pragma once

#include <string>

#include "control/timectl.h"
#include "control/x.h"
#include "helpers.h"
#include "search/hash.h"
#include "search/think.h"

inline constexpr std::uint32_t TestHashBuckets = 65536;

// Sets the position up with empty tables; searches stop only at depth (no depth limit when 0).
inline void PrepareSearch(std::string_view fen, int depth) {
    InitEngineOnce();
    if (hashBuckets != TestHashBuckets) AllocateHash(TestHashBuckets);
    LoadPosition(fen);
    ClearHash();
    hashAge = 0;
    xboardMode = uciMode = false;
    postThinking = false;
    timeMode = TimeModeFixed;
    moveTimeBudget = 1 << 30;
    clockCheckInterval = ClockCheckFixed;
    extraTimeAllowed = extraTimeInUse = false;
    depthLimited = depth > 0;
    depthLimit = depth;
    ResetSearchState();
}

// What the engine writes to standard output while run() runs.
template <class Run>
std::string OutputOf(Run run) {
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}
