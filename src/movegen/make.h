// Making and taking back moves on the one board.
#pragma once

#include "board/params.h"

// Search counters: every make and null make adds one node and takes one from the clock countdown.
extern std::uint64_t nodeCount;
extern int nodesToCheck;

// Plays move for side from PlyState row ply (1..MaxPly), writing row ply + 1. True when the mover's king
// is safe afterwards; the caller unmakes the move in either case.
bool MakeMove(Side side, Move move, int ply);

// Restores the board bitboards; the PlyState rows need no restoring.
void UnmakeMove(Side side, Move move);

// Passes the move: row ply + 1 is row ply with the other side to move and no en-passant square.
void MakeNullMove(int ply);
