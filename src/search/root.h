// The root of the search: the ordered list of legal moves, one iteration over them, and the search lines.
#pragma once

#include "board/params.h"

// Aspiration failures and new best root moves are reported from this iteration depth on.
inline constexpr int ReportDepth = 5;

extern int windowLow, windowHigh;  // the root's aspiration window
extern int iterationDepth;         // depth of the iteration under way
extern bool tablebaseWin;          // a root move reaches a tablebase win: no further iteration
extern bool tablebaseQuietRoot;    // a quiet root move reaches a tablebase position

// The quiescence score of side's move in the game position, from side's point of view, by which the
// root list ranks it; below -MateScore for a move that leaves the king in check. rootFifty must be the
// game's.
int RootMoveScore(Side side, Move move);

// Fills QuietList row 1 with side's legal moves, best first by their RootMoveScore.
void BuildRootList(Side side);

// Puts move (when it is in the root list) first, the moves before it one slot back.
void MoveToFront(Move move);

// One principal-variation search of the root moves at depth; prints the result line when there is no move.
int RootSearch(Side side, int alpha, int beta, int depth);

// One line about the search: the xboard thinking line in xboard mode, else a UCI "info" line.
// boundMark is 'e' (exact), 'l' (fail low: an upper bound) or 'h' (fail high: a lower bound).
void PrintSearchInfo(int depth, int score, char boundMark);

// The UCI line of a search that ends before its first iteration's report (a single legal move, a depth
// limit below the first iteration, or a clock that runs out in it): its time, nodes and move, no score.
void PrintSearchSummary(Move move);
