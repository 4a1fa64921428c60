// Perft: counting the leaves of the legal move tree with the search's own generators and make.
#include "movegen/perft.h"

#include <cstdio>

#include "board/attacks.h"
#include "board/platform.h"
#include "movegen/captures.h"
#include "movegen/genmoves.h"
#include "movegen/make.h"

std::uint64_t perftNodes;

// Every move of one list row that leaves the king safe: a leaf at depth 1, a subtree otherwise.
static void PerftList(Side side, int depth, int ply, const Move* list) {
    const int count = static_cast<int>(list[0]);
    for (int i = 1; i <= count; i++) {
        if (MakeMove(side, list[i], ply)) {
            if (depth == 1) perftNodes++;
            else PerftCount(1 - side, depth - 1, ply + 1);
        }
        UnmakeMove(side, list[i]);
    }
}

void PerftCount(Side side, int depth, int ply) {
    const PlyState& row = plyState[ply];
    plyState[ply].inCheck =
        side == White ? AttackedByBlack(row.kingSquare[White]) : AttackedByWhite(row.kingSquare[Black]);
    GenerateCaptures(side, ply);
    PerftList(side, depth, ply, CaptureList[ply]);
    GenerateQuiet(side, ply);
    PerftList(side, depth, ply, QuietList[ply]);
}

void Perft(Side side, int depth) {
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
