// The principal variation of the search, and repetition tests inside the search and in the game.
#include "search/pv.h"

#include <algorithm>

Move pvTable[PlyRows][PlyRows];
int pvEnd[PlyRows];

void RecordGameKey() {
    if (fiftyCount[0] > KeyWindow) std::copy(keyHistory + 1, keyHistory + KeyWindow + 1, keyHistory);
    keyHistory[GameKeySlot()] = plyState[1].hashKey;
}

void UpdatePV(int ply, Move move) {
    pvTable[ply][ply] = move;
    for (int i = ply + 1; i <= pvEnd[ply + 1]; i++) pvTable[ply][i] = pvTable[ply + 1][i];
    pvEnd[ply] = pvEnd[ply + 1];
}

bool GameRepetition() {
    const std::uint64_t key = plyState[1].hashKey;
    const int slot = GameKeySlot();
    const int oldest = std::max(slot - castleRightsPlies, 0);  // the positions with today's castling rights
    return std::count(keyHistory + oldest, keyHistory + slot, key) >= 2;
}
