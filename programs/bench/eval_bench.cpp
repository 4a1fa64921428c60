// Evaluation speed: full evaluations per second over fixed positions, with the pawn hash warm and cold.
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "bench.h"
#include "board/platform.h"
#include "control/fen.h"
#include "eval/eval.h"
#include "eval/pawnev.h"
#include "search/hash.h"

// Openings, middlegames and endgames, with and without queens, pawnless endings included.
static constexpr const char* EvalPositions[] = {
    StartFen.data(),
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -",
    "rnbqkb1r/pppp1ppp/5n2/4p3/2B1P3/8/PPPP1PPP/RNBQK1NR w KQkq -",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq -",
    "rnbqkb1r/ppp1pppp/5n2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR b KQkq -",
    "rnbqk2r/ppppppbp/5np1/8/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq -",
    "r1bqkb1r/pp3ppp/2nppn2/8/3NP3/2N5/PPP2PPP/R1BQKB1R w KQkq -",
    "rnbqkb1r/pp2pp1p/3p1np1/8/3NP3/2N5/PPP2PPP/R1BQKB1R w KQkq -",
    "r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQK2R w KQ -",
    "rnbq1rk1/ppp1bppp/4pn2/3p4/2PP4/2N2N2/PP2PPPP/R1BQKB1R w KQ -",
    "r1bqk2r/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQK2R w KQkq -",
    "rn1qkb1r/pp2pppp/2p2n2/3p1b2/2PP4/1QN2N2/PP2PPPP/R1B1KB1R b KQkq -",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ -",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - -",
    "r2qkb1r/pp1n1ppp/2p1pn2/3p1b2/2PP4/1QN1PN2/PP3PPP/R1B1KB1R w KQkq -",
    "r1bq1rk1/1pp2ppp/p1np1n2/2b1p3/B3P3/2PP1N2/PP3PPP/RNBQR1K1 w - -",
    "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN5/PPP2PPP/R2Q1RK1 w - -",
    "r4rk1/1b2qppp/p3p3/1p1nP3/3N4/1B3Q2/PPP2PPP/3RR1K1 w - -",
    "2rq1rk1/pp1bppbp/3p1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - -",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3NPP2/2N1B3/PPP1B1PP/R2Q1RK1 w - -",
    "r3r1k1/pp3pbp/1qp3p1/2B5/2BP2b1/Q1n2N2/P4PPP/3R1K1R b - -",
    "r1bqr1k1/pp1nbppp/2p2n2/3p2B1/3P4/2NBP3/PPQ1NPPP/R3K2R w KQ -",
    "2kr3r/ppp2ppp/2n1bn2/2b1p3/4P3/2NPBN2/PPP2PPP/R3KB1R w KQ -",
    "r4rk1/pp1qppbp/2np1np1/8/2PNP3/2N1BP2/PP1Q2PP/R3KB1R w KQ -",
    "3r1rk1/p4ppp/1qp1b3/4p3/4P3/1PN2Q2/P1P2PPP/3R1RK1 w - -",
    "2r2rk1/1p2qppp/p2pbn2/4p3/4P3/1NN1BP2/PPPQ2PP/2KR3R w - -",
    "r2r2k1/pp2bppp/2n1bn2/q1pp4/3P4/2PBPN2/PQ1N1PPP/R3K2R w KQ -",
    "6k1/pp3ppp/4p3/3pP3/3P4/P4N2/1P3PPP/2R3K1 b - -",
    "2r3k1/pp3ppp/4p3/3pP3/3P4/P4N2/1P3PPP/2R3K1 b - -",
    "r4rk1/5ppp/p1p5/2bp4/8/2P1B3/PP3PPP/R4RK1 w - -",
    "3r2k1/5ppp/8/8/8/8/5PPP/3R2K1 b - -",
    "6k1/5ppp/8/8/8/8/r4PPP/1R4K1 w - -",
    "8/5pk1/6p1/3P4/2K5/8/5PPP/8 w - -",
    "8/8/4k3/8/2P5/8/6K1/8 b - -",
    "8/3k4/8/3p4/3P4/3K4/8/8 w - -",
    "8/8/1p3kp1/p4p1p/P4P1P/1P3KP1/8/8 w - -",
    "8/pp3k2/2p3p1/5p2/5P2/2P3P1/PP3K2/8 b - -",
    "4k3/B7/1p6/8/8/8/P7/4K3 w - -",
    "2b1k3/7p/8/8/8/8/PPPP4/2B1K3 w - -",
    "8/8/3bk3/8/3P4/4K3/4B3/8 w - -",
    "8/4k3/8/4P3/8/4K3/8/r6R w - -",
    "R7/P5k1/8/8/8/8/r7/4K3 w - -",
    "8/5k2/8/8/3nP3/8/4K3/8 w - -",
    "1n6/5k2/8/7P/6K1/8/8/8 w - -",
    "7k/P7/8/8/8/8/8/4K3 w - -",
    "8/8/8/4k3/8/8/8/R3K3 w - -",
    "7k/8/8/8/8/8/8/2B1KN2 w - -",
    "3qk3/8/8/8/8/8/8/3QK3 w - -",
    "4k3/8/8/8/8/8/8/1N2KN2 w - -",
    "8/8/2k5/8/8/2K5/2R5/6r1 b - -",
    "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2N1B3/PPP2PPP/R2QKB1R w KQkq -",
    "rnb1kbnr/pp1ppppp/8/q1p5/4P3/2N5/PPPP1PPP/R1BQKBNR w KQkq -",
    "r3kb1r/pppqpppp/2np1n2/8/3P4/2N1PN2/PPP2PPP/R1BQKB1R b KQkq -",
};

// Evaluations per second, best of the rounds; cold empties the position's pawn-hash slot before
// every call, so the pawn structure is computed afresh each time.
static double EvaluationsPerSecond(bool cold, int rounds, int callsPerPosition, std::int64_t& checksum) {
    double best = 0;
    for (int round = 0; round < rounds; round++) {
        // The sum starts again with each round, so the value handed back covers one pass over the
        // positions and does not depend on the number of rounds.
        checksum = 0;
        std::int64_t calls = 0, ms = 0;
        for (const char* fen : EvalPositions) {
            SetupFromFen(fen);
            // The slot is found once per position, after SetupFromFen has set the pawn key of ply
            // 1, the same ply that Evaluate is given below. The reference stays good because
            // nothing here allocates the table again.
            PawnHashEntry& slot = pawnHashTable[plyState[1].pawnKey & pawnHashMask];
            const std::int64_t start = NowMs();
            for (int i = 0; i < callsPerPosition; i++) {
                // The complement differs from the key in every bit, so the stored key cannot
                // match, whatever the position. A fixed value such as 0 could equal a real key.
                // The write lies inside the timed loop, so its small cost counts in the cold
                // figure.
                if (cold) slot.key = ~plyState[1].pawnKey;
                // Adding up the scores puts every result to use and gives the warm and cold runs
                // something to compare.
                checksum += Evaluate(sideToMove, 1, -MateScore, MateScore);
            }
            // Only the calls are timed; setting up the position stays outside. The whole
            // milliseconds are summed over the positions before the rate is taken, because one
            // position alone may last too short a time to measure well.
            ms += NowMs() - start;
            calls += callsPerPosition;
        }
        // A full round makes 54 * 20000 = 1080000 calls; in 540 ms that is 2000000 a second,
        // printed as 2.00 M. When the clock has not moved the rate is 0, which avoids a division
        // by zero.
        const double rate = ms > 0 ? static_cast<double>(calls) * 1000.0 / static_cast<double>(ms) : 0.0;
        if (rate > best) best = rate;
    }
    return best;
}

// Measures the same positions with the same number of calls twice, so that the two runs differ
// only in the state of the pawn hash and their score sums can be compared.
void BenchEvaluation(BenchSize size) {
    // The short run: one round of a tenth of the calls.
    const bool full = size == BenchSize::Full;
    const int rounds = full ? 3 : 1, calls = full ? 20000 : 2000;
    // This has to come before the runs, which keep a reference into the table. The fixed size
    // keeps the figures independent of the size that was allocated earlier.
    AllocatePawnHash(DefaultPawnHashEntries);
    std::int64_t warmSum = 0, coldSum = 0;
    const double warm = EvaluationsPerSecond(false, rounds, calls, warmSum);
    const double cold = EvaluationsPerSecond(true, rounds, calls, coldSum);
    std::printf("evaluation (%zu positions, full window, %s)\n", std::size(EvalPositions),
                full ? "best of three runs" : "short run");
    std::printf("  pawn hash warm    %6.2f M evaluations/s\n", warm / 1e6);
    std::printf("  pawn hash cold    %6.2f M evaluations/s\n", cold / 1e6);
    // A cached pawn structure may save time but must not change a score, so both sums have to be
    // equal. A difference means that a stored entry does not give what a fresh computation gives.
    std::printf("  score sum %lld%s\n", static_cast<long long>(warmSum),
                warmSum == coldSum ? "" : " (differs with the pawn hash cold!)");
}
