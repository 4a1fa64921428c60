// The score scale: centipawns between the two mate scores, and the zones that tell mates apart.
#pragma once

#include "board/diagram.h"
#include "board/params.h"

// Every score lies within -MateScore .. MateScore; the side to move mated at ply p scores p - MateScore - 1.
inline constexpr int MateScore = 32700;
inline constexpr int MatedAt(int ply) { return ply - MateScore - 1; }

// A probe or a table with no score to give; outside the scale.
inline constexpr int NoScore = 50000;

// Beyond this lie the mates the search finds inside its plies: no null move is tried with beta out
// there, and a null move refuted by one shows a mate threat. The scores shown for them move out so that
// a mate in N moves shows as ShownMate - 2N.
inline constexpr int MateZone = MateScore - 2 * (MaxPly + 1);
inline constexpr int ShownMate = 32768;
inline constexpr int MateShowShift = ShownMate - 1 - MateScore;
// Beyond this lie every mate score, the tablebases' longest mates included: an iteration that finds
// one ends, and the window opens fully.
inline constexpr int MateBound = MateScore - 10 * (MaxPly + 1);
// Shown scores beyond this are given as a count of moves to mate.
inline constexpr int ShownMateZone = MateBound - 4 * (MaxPly + 1);

// A won ending, before the pull toward the positions that win faster: a queen or rook against the
// bare king, and the tablebase endings won without a known distance. Without it a pawn ending's
// doubled passed-pawn terms would score a pawn on its seventh rank above the queen it becomes, and
// the engine would not promote.
inline constexpr int WonEnding = 1200;

// How central a square is: the pawnless endings and the tablebase win scores drive the defending
// king away from the middle with it.
// clang-format off
inline constexpr SquareTable KingCentrality = FromDiagram({
     0,  5, 10, 15, 15, 10,  5,  0,
     5, 10, 15, 20, 20, 15, 10,  5,
    10, 15, 20, 25, 25, 20, 15, 10,
    15, 20, 25, 30, 30, 25, 20, 15,
    15, 20, 25, 30, 30, 25, 20, 15,
    10, 15, 20, 25, 25, 20, 15, 10,
     5, 10, 15, 20, 20, 15, 10,  5,
     0,  5, 10, 15, 15, 10,  5,  0,
});
// clang-format on
