// Move-ordering memories of one search (history counters, killer moves) and the move validity test.
#pragma once

#include "board/params.h"
#include "movegen/move.h"

inline constexpr int HistorySize = FromToKeys;
inline constexpr int KillerPlies = MaxPly + 2;

// Indexed by the move's from-to key: the piece making the move does not enter.
extern int HistoryWhite[HistorySize], HistoryBlack[HistorySize];
// Counts the changes of the counters: a reader that saw the same count before saw the same counters.
extern std::uint32_t historyChanges;
// Slot 1 the latest quiet cut-off move of the ply, slot 2 the one before; slot 0 unused.
extern Move Killers[KillerPlies][3];

inline int HistoryOf(Side side, Move move) { return (side == White ? HistoryWhite : HistoryBlack)[FromToKey(move)]; }

// A quiet move failed high at ply with depth to go: depth squared to its counter, and a killer slot.
void UpdateHistory(Side side, Move move, int ply, int depth);

// Empties the counters, the killers and the hash moves of every ply.
void ClearHistory();

// Whether a move word from elsewhere (table, killer, line, book) can be played by side in the position
// at ply. Whether it leaves the own king in check is left to MakeMove.
bool IsValidMove(Side side, Move move, int ply);
