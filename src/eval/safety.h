// King safety: endgame king placement, pawn shelter and storm, shut-in rooks, back ranks, king attack.
#pragma once

#include "board/params.h"

// Set by EvaluateKingSafety: each king's square with its neighbours, and whether the king is out of
// reach of an attack (the enemy has no queen, or at most 12 piece units).
extern Bitboard whiteKingZone, blackKingZone;
extern bool whiteKingUnthreatened, blackKingUnthreatened;

// King-attack tallies by attacking side, filled by the piece terms: pieces aiming at the enemy
// king's surroundings, and their summed weights.
extern int kingAttackers[2], kingAttackWeight[2];

void EvaluateKingSafety(int ply);
int WhiteFileShelter(int file);
int BlackFileShelter(int file);

// White's king-attack value minus Black's, from the tallies; middlegame units.
int KingAttackBalance();
