// Make and unmake: incremental bitboards, rotated occupancies, keys and material.
#include "movegen/make.h"

#include "movegen/makeof.h"

std::uint64_t nodeCount;
int nodesToCheck;

bool MakeMove(Side side, Move move, int ply) {
    return side == White ? MakeMoveOf<White>(move, ply) : MakeMoveOf<Black>(move, ply);
}

void UnmakeMove(Side side, Move move) { side == White ? UnmakeMoveOf<White>(move) : UnmakeMoveOf<Black>(move); }

void MakeNullMove(int ply) {
    nodeCount++;
    nodesToCheck--;
    const PlyState& cur = plyState[ply];
    PlyState& nxt = plyState[ply + 1];
    // Only the row changes and the bitboards stay as they are, so a null move needs no unmake.
    nxt = cur;
    nxt.epSquare = 0;
    nxt.hashKey = cur.hashKey ^ SideKey;
    // The key holds an en-passant term only while a square is set, so the old term must go with
    // it.
    if (cur.epSquare) nxt.hashKey ^= EpKeys[cur.epSquare];
    fiftyCount[ply] = fiftyCount[ply - 1] + 1;
}
