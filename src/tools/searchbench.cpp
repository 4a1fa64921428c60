// The search bench and the "bench" argument of the engine program.
#include "tools/searchbench.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/params.h"
#include "board/platform.h"
#include "control/engine.h"
#include "control/fen.h"
#include "control/x.h"
#include "eval/pawnev.h"
#include "movegen/make.h"
#include "search/hash.h"
#include "search/think.h"

// Seconds a move: the depth, not the clock, ends every search.
static constexpr int BenchMoveSeconds = 86400;

// Openings, middlegames, endgames, checks, promotions and en passant.
static constexpr const char* BenchPositions[] = {
    StartFen.data(),
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
    "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq -",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -",
    "rnbqkb1r/ppp1pppp/5n2/3p4/3P4/2N5/PPP1PPPP/R1BQKBNR w KQkq -",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - -",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - -",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - -",
    "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - -",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - -",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -",
    "2r3k1/pp3ppp/4p3/3p4/3P4/4P3/PP3PPP/2R3K1 w - -",
    "8/8/4k3/3p4/3P4/4K3/8/8 w - -",
    "8/5pk1/6p1/7p/7P/6P1/5PK1/8 w - -",
    "8/8/1p6/1P1k4/8/3K4/8/8 w - -",
    "6k1/5p2/6p1/8/7P/6P1/5PK1/3r4 b - -",
    "8/3k4/8/8/3PK3/8/8/8 w - -",
    "4r1k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -",
    "8/8/8/4k3/8/8/2R5/4K3 w - -",
    "8/6k1/8/8/8/8/Q7/4K3 w - -",
    "7k/P7/8/8/8/8/6p1/K7 w - -",
    "8/1P6/8/8/8/8/6pk/K7 b - -",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6",
    "4k3/8/8/2pP4/8/8/8/4K3 w - c6",
    "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq -",
    "rnbqk1nr/pppp1ppp/8/4p3/1b1PP3/8/PPP2PPP/RNBQKBNR w KQkq -",
    "3k4/3P4/3K4/8/8/8/8/5R2 w - -",
    "r2qk2r/ppp2ppp/2n1bn2/2bpp3/4P3/2PP1N2/PP1NBPPP/R1BQ1RK1 w kq -",
    "1r4k1/5ppp/8/8/8/8/r4PPP/1R3RK1 b - -",
    "8/pp3k2/2p5/5p2/5P2/2P5/PP3K2/8 w - -",
};

// Drives the engine by the same text commands a host would send, one position after another, and
// sums the nodes and times. The tables are allocated first, because their sizes influence which
// entries survive and so the node counts.
BenchTotals SearchBench(int depth) {
    AllocateHash(StartHashBuckets);
    AllocatePawnHash(DefaultPawnHashEntries);
    xboardMode = true;  // the protocol's commands, without the interrupt handling of the "xboard" command
    // Both limits are sent once, ahead of the loop, so the bench relies on "new" leaving them in
    // force.
    ExecuteCommand("st " + std::to_string(BenchMoveSeconds));
    ExecuteCommand("sd " + std::to_string(depth));
    BenchTotals totals{0, 0};
    int index = 0;
    for (const char* fen : BenchPositions) {
        // "new" has to come before "setboard": it starts a fresh game from the initial position
        // and would otherwise replace the one just set up.
        ExecuteCommand("new");
        ExecuteCommand("nopost");
        ExecuteCommand(std::string("setboard ") + fen);
        // Stays in the printed line when the engine has no move to play, as in the listed position
        // where black is already mated; without it an earlier move could show there.
        lastMoveText = "none";
        // The clock starts after the set-up commands, so their work is not counted in the speed.
        const std::int64_t start = NowMs();
        ExecuteCommand("go");
        PlayEngineMove();
        const std::int64_t ms = NowMs() - start;
        // ResetSearchState clears nodeCount at the start of a search, so it must be read before
        // the next position. When Think returns early for a single legal move, this adds 0 nodes
        // and the line shows score 0.
        totals.nodes += nodeCount;
        totals.ms += ms;
        char line[96];
        std::snprintf(line, sizeof line, "  %2d  %-6s %6d  %10llu nodes  %6lld ms", ++index, lastMoveText.c_str(),
                      lastScore, static_cast<unsigned long long>(nodeCount), static_cast<long long>(ms));
        WriteLine(line);
    }
    xboardMode = false;
    return totals;
}

void BenchCommand() {
    StartUpWithoutFiles();
    const BenchTotals totals = SearchBench(BenchDepth);
    // At least 1 ms, so that the division below cannot be by zero.
    const auto ms = static_cast<std::uint64_t>(std::max<std::int64_t>(totals.ms, 1));
    // Multiplying first keeps the precision and needs the 64-bit type: 14904175 nodes in 5000 ms
    // make 14904175000 / 5000 = 2980835.
    const std::uint64_t nodesPerSecond = totals.nodes * 1000 / ms;
    WriteLine(std::to_string(totals.nodes) + " nodes " + std::to_string(nodesPerSecond) + " nps");
}
