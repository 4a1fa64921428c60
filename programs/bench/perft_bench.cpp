// Perft speed: leaves per second, every leaf made and unmade.
#include <cstdio>

#include "bench.h"
#include "board/platform.h"
#include "control/fen.h"
#include "movegen/perft.h"

// Runs of one case search the same tree, so the leaf count of the last run can be paired with the
// best time.
void BenchPerft(BenchSize size) {
    struct Case {
        const char* name;
        const char* fen;
        int depth;
    };
    static constexpr Case Cases[] = {
        {"start position", StartFen.data(), 6},
        {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 5},
    };
    // The short run: one ply less, once.
    const bool full = size == BenchSize::Full;
    const int runs = full ? 3 : 1;
    std::printf(full ? "perft (best of three runs)\n" : "perft (short run)\n");
    for (const Case& c : Cases) {
        // The start position goes to depth 6, or 5 in the short run; the second case to 5 or 4.
        const int depth = full ? c.depth : c.depth - 1;
        std::int64_t best = 0;
        for (int run = 0; run < runs; run++) {
            SetupFromFen(c.fen);
            // Without this reset the count would cover all the runs while the time covers one.
            perftNodes = 0;
            const std::int64_t start = NowMs();
            PerftCount(sideToMove, depth, 1);
            const std::int64_t ms = NowMs() - start;
            if (run == 0 || ms < best) best = ms;
        }
        const double seconds = static_cast<double>(best) / 1000.0;
        // The start position has 119060324 leaves at depth 6; in 2 s that prints as 59.5 M
        // leaves/s.
        std::printf("  %-15s depth %d  %11llu leaves  %7.3f s  %6.1f M leaves/s\n", c.name, depth,
                    static_cast<unsigned long long>(perftNodes), seconds,
                    seconds > 0 ? static_cast<double>(perftNodes) / seconds / 1e6 : 0.0);
    }
}
