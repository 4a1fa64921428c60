// The principal variation of the search, and repetition tests inside the search and in the game.
#pragma once

#include <algorithm>

#include "board/params.h"

// Row p holds the line from ply p in slots p .. pvEnd[p]; pvEnd[p] = p - 1 is an empty line.
extern Move pvTable[PlyRows][PlyRows];
extern int pvEnd[PlyRows];

// keyHistory holds the game's keys since its last irreversible move in slots 0 .. GameKeySlot() and the
// search path's keys behind them. A reversible stretch longer than KeyWindow plies keeps only its latest
// keys, so that the search path of up to MaxPly plies still fits behind the game's.
inline constexpr int KeyWindow = KeyHistorySize - PlyRows;

// The slot of the game position's key.
inline int GameKeySlot() { return fiftyCount[0] < KeyWindow ? fiftyCount[0] : KeyWindow; }

// Records the game position's key (row 1) after a game move; fiftyCount[0] must already be updated.
void RecordGameKey();

// Row ply becomes move followed by the line of ply + 1.
void UpdatePV(int ply, Move move);

// The position at ply, whose key is in its keyHistory slot, stood earlier since the last irreversible move
// with the same side to move, in the game or on the search path.
inline bool IsRepetition(int ply) {
    const int slot = rootFifty + ply - 1;
    const int oldest = std::max(slot - fiftyCount[ply - 1], 0);
    const std::uint64_t key = keyHistory[slot];
    for (int i = slot - 2; i >= oldest; i -= 2)
        if (keyHistory[i] == key) return true;
    return false;
}

// The game position stands on the board for at least the third time.
bool GameRepetition();
