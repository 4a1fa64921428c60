// Piece terms: piece-square tables, mobility, outposts, open files, seventh rank, bishop pair,
// trapped and blocked pieces, and the king-attack tallies.
#pragma once

// Adds the piece terms of both sides to mgScore and egScore and fills the king-attack tallies.
// Needs the centre type (pawn structure) and the king zones (king safety) of the same evaluation.
void EvaluatePieces(int ply);
