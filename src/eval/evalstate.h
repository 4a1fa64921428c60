// The evaluator's working state: the sums and the facts of the position being evaluated, which the driver
// (eval/eval.h) and the term units share.
#pragma once

#include "board/params.h"

// Rewritten by every call of Evaluate. Scores are White's point of view; the draw scales are factors in
// 64ths (64: no scaling).
extern int mgScore, egScore;
extern Square whiteKingSq, blackKingSq;
extern Bitboard allPawns;
extern int drawScaleWhite, drawScaleBlack;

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

// The draw scale that leaves a score as it is.
inline constexpr int NoScaling = 64;
