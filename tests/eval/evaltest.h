// Evaluation test helpers: a position set up with the evaluator's shared state filled for it.
#pragma once

#include <ostream>

#include "control/gamerecord.h"
#include "eval/eval.h"
#include "eval/evalstate.h"
#include "helpers.h"
#include "search/hash.h"

inline std::ostream& operator<<(std::ostream& out, const TaperedScore& sums) {
    return out << "{mg " << sums.mg << ", eg " << sums.eg << "}";
}

// Sets the position up and runs one full evaluation, so that the shared state (king squares, zones,
// centre type, passed files) is the position's; then zeroes the sums for one family of terms to fill.
inline void PrepareTerms(std::string_view fen) {
    NewGame();
    LoadPosition(fen);
    Evaluate(sideToMove, 1, -MateScore, MateScore);
    mgScore = egScore = 0;
}

inline TaperedScore CurrentSums() { return {mgScore, egScore}; }

// The full evaluation of a position, from the side to move's point of view.
inline int FullEvaluation(std::string_view fen) {
    NewGame();
    LoadPosition(fen);
    return Evaluate(sideToMove, 1, -MateScore, MateScore);
}
