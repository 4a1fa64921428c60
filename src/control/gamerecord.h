// The game record, the game's move list, take-back and the new game.
#pragma once

#include "board/params.h"

struct GameRecordEntry {
    int side;
    Bitboard pieces[12];  // WhitePawns, BlackPawns, WhiteKnights, ... BlackKing
    int epSquare;
    int castleRights;
    int fifty;
    int rootFifty;
    int castleRightsPlies;
    int movesLeft;
};

inline constexpr int GameRecordSize = 513;

extern GameRecordEntry gameRecord[GameRecordSize];
extern int gameRecordTop;
// The engine's hopeless moves in a row, counted by the resignation rule; a new game starts it afresh.
extern int resignCount;

// The board position with side to move, with the clocks that go with it, and the way back to it
// (side to move included).
GameRecordEntry SavePosition(Side side);
void RestorePosition(const GameRecordEntry& entry);

// Appends the current position with side to move; a full record keeps its first positions.
void PushGameRecord(Side side);

// Makes entry gameRecordTop - n the current position; the caller checks gameRecordTop >= n.
void TakeBack(int n);

// The start position and the per-game defaults.
void NewGame();

// Plays a legal move of the side to move at game level: the position after it becomes row 1 and
// its key joins the key history. Recorded moves can be taken back; a UCI move list is not recorded.
void PlayGameMove(Move move, bool record = true);

// No sequence of legal moves can end in mate: king against king, king and one minor piece against king,
// or a bishop each on squares of the same colour. Any other minor pieces leave a helpmate, so the
// arbiter would refuse a draw claim there.
bool MateImpossible();

// The draw claims a game move may bring: fifty moves, repetition, insufficient material.
void PrintDrawClaims();
