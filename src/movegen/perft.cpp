// Perft: counting the leaves of the legal move tree with the search's own generators and make.
#include "movegen/perft.h"

#include <cstdio>

#include "board/attacks.h"
#include "board/fuzzcaps.h"
#include "board/platform.h"
#include "movegen/captures.h"
#include "movegen/genmoves.h"
#include "movegen/makeof.h"

std::uint64_t perftNodes;

template <Side S>
static void PerftCountOf(int depth, int ply);

// Every move of one list row that leaves the king safe: a leaf at depth 1, a subtree otherwise.
template <Side S>
static void PerftList(int depth, int ply, const Move* list) {
    const int count = static_cast<int>(list[0]);
    for (int i = 1; i <= count; i++) {
        if (MakeMoveOf<S>(list[i], ply)) {
            if (depth == 1) perftNodes++;
            else PerftCountOf<1 - S>(depth - 1, ply + 1);
        }
        UnmakeMoveOf<S>(list[i]);
    }
}

template <Side S>
static void PerftCountOf(int depth, int ply) {
    plyState[ply].inCheck = AttackedBy<1 - S>(plyState[ply].kingSquare[S]);
    GenerateCaptures(S, ply);
    PerftList<S>(depth, ply, CaptureList[ply]);
    GenerateQuiet(S, ply);
    PerftList<S>(depth, ply, QuietList[ply]);
}

void PerftCount(Side side, int depth, int ply) {
    side == White ? PerftCountOf<White>(depth, ply) : PerftCountOf<Black>(depth, ply);
}

void Perft(Side side, int depth) {
    depth = FuzzCapPerftDepth(depth);
    perftNodes = 0;
    const std::int64_t t0 = NowMs();
    PerftCount(side, depth, 1);
    const std::int64_t ms = NowMs() - t0;
    const std::int64_t centis = ms / 10;
    const double seconds = static_cast<double>(centis) / 100.0;
    const double knps = centis == 0 ? 0.0 : static_cast<double>(perftNodes) / static_cast<double>(ms);
    std::printf("Depth-%d  %llu nodes%9.2f seconds %9.1f knps\n", depth, static_cast<unsigned long long>(perftNodes),
                seconds, knps);
    std::fflush(stdout);
}
