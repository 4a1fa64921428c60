// Perft speed: leaves per second, every leaf made and unmade.
#include <cstdio>

#include "bench.h"
#include "board/platform.h"
#include "control/fen.h"
#include "movegen/perft.h"

void BenchPerft() {
    struct Case { const char* name; const char* fen; int depth; };
    static constexpr Case Cases[] = {
        {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 6},
        {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 5},
    };
    std::printf("perft (best of three runs)\n");
    for (const Case& c : Cases) {
        std::int64_t best = 0;
        for (int run = 0; run < 3; run++) {
            SetupFromFen(c.fen);
            perftNodes = 0;
            const std::int64_t start = NowMs();
            PerftCount(sideToMove, c.depth, 1);
            const std::int64_t ms = NowMs() - start;
            if (run == 0 || ms < best) best = ms;
        }
        const double seconds = static_cast<double>(best) / 1000.0;
        std::printf("  %-15s depth %d  %11llu leaves  %7.3f s  %6.1f M leaves/s\n", c.name, c.depth,
                    static_cast<unsigned long long>(perftNodes), seconds,
                    seconds > 0 ? static_cast<double>(perftNodes) / seconds / 1e6 : 0.0);
    }
}
