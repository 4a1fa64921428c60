// The static evaluation: material, phase, the blend of the middlegame and endgame sums, the lazy
// exits, the pawnless endings and the draw scales.
#pragma once

#include "board/diagram.h"
#include "board/params.h"

// Evaluator state shared by the evaluation units, rewritten by every call of Evaluate.
// Scores are White's point of view; the draw scales are factors in 64ths (64: no scaling).
extern int mgScore, egScore;
extern Square whiteKingSq, blackKingSq;
extern Bitboard allPawns;
extern int drawScaleWhite, drawScaleBlack;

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

// The middlegame and the endgame score of one family of terms.
struct TaperedScore {
    int mg;
    int eg;
    void Add(int both) { mg += both, eg += both; }
    bool operator==(const TaperedScore&) const = default;
};

// Side S's king square in the position being evaluated.
template <Side S>
inline Square KingSq() {
    return S == White ? whiteKingSq : blackKingSq;
}

// A won ending, before the pull toward the positions that win faster: a queen or rook against the
// bare king, and the tablebase endings won without a known distance. Without it a pawn ending's
// doubled passed-pawn terms would score a pawn on its seventh rank above the queen it becomes, and
// the engine would not promote.
inline constexpr int WonEnding = 1200;

// The draw scale that leaves a score as it is.
inline constexpr int NoScaling = 64;

// The position in PlyState row ply with side to move, scored for the side to move. alpha and beta are
// the caller's window: at a null window far outside it the evaluation may stop early.
int Evaluate(Side side, int ply, int alpha, int beta);
