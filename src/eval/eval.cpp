// The static evaluation: material, phase and the blend of the middlegame and endgame sums.
#include "eval/eval.h"

#include <array>

#include "board/bitboards.h"

int mgScore, egScore;
Square whiteKingSq, blackKingSq;
Bitboard allPawns;
int drawScaleWhite, drawScaleBlack;

// Each pawn is worth 10 more in the endgame.
static constexpr std::array<int, 9> PawnCountBonus = {0, 10, 20, 30, 40, 50, 60, 70, 80};
static constexpr int TempoMg = 20;
static constexpr int TempoEg = 10;

static int FromSideToMove(Side side, int score) { return side == White ? score : -score; }

int Evaluate(Side side, int ply, int alpha, int beta) {
    (void)alpha;
    (void)beta;
    const PlyState& state = plyState[ply];
    drawScaleWhite = drawScaleBlack = 64;
    whiteKingSq = state.kingSquare[White];
    blackKingSq = state.kingSquare[Black];
    allPawns = WhitePawns | BlackPawns;
    mgScore = state.materialBalance;
    egScore = state.materialBalance + PawnCountBonus[PopCount(WhitePawns)] - PawnCountBonus[PopCount(BlackPawns)];
    mgScore += side == White ? TempoMg : -TempoMg;
    egScore += side == White ? TempoEg : -TempoEg;
    return FromSideToMove(side, mgScore);
}
