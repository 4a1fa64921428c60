// The static evaluation: material, phase, the blend of the middlegame and endgame sums, the lazy
// exits, the pawnless endings and the draw scales.
#include "eval/eval.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "board/bitboards.h"
#include "board/diagram.h"
#include "board/init.h"
#include "eval/drawscale.h"
#include "eval/evalstate.h"
#include "eval/pawnev.h"
#include "eval/pieces.h"
#include "eval/safety.h"
#include "knowledge/egtb.h"

// clang-format off
// King, bishop and knight against king: the defending king is driven to a corner of the bishop's colour.
static constexpr SquareTable KbnkLightCorner = FromDiagram({
    100,  80,  70,  60,  50,  40,  30,  20,
     80,  70,  60,  50,  40,  30,  20,  30,
     70,  60,  50,  40,  30,  20,  30,  40,
     60,  50,  40,  30,  20,  30,  40,  50,
     50,  40,  30,  20,  30,  40,  50,  60,
     40,  30,  20,  30,  40,  50,  60,  70,
     30,  20,  30,  40,  50,  60,  70,  80,
     20,  30,  40,  50,  60,  70,  80, 100,
});
// clang-format on
static constexpr SquareTable KbnkDarkCorner = MirrorFiles(KbnkLightCorner);

// Each pawn is worth 10 more in the endgame.
static constexpr std::array<int, 9> PawnCountBonus = {0, 10, 20, 30, 40, 50, 60, 70, 80};
static constexpr int TempoMg = 20;
static constexpr int TempoEg = 10;

// Below this many piece units for either side the draw rules are looked at.
static constexpr int DrawRulePieceUnits = 13;
// The lazy exits need both sides to keep more than this, so endgames are always evaluated in full.
static constexpr int LazyPieceUnits = 9;
static constexpr int LazyMarginMaterial = 400;
static constexpr int LazyMarginPieces = 200;
static constexpr int FullPhase = 64;
static constexpr int OppositeBishopPawnSpread = 2;

static constexpr int KbnkCornerWeight = 2;
static constexpr int KbnkKingDistance = 10;
static constexpr int MopUpKingDistance = 3;
static int FromSideToMove(Side side, int score) { return side == White ? score : -score; }

// The middlegame and endgame sums weighted by phase, 64 being full material.
static int Blend(int phase) { return (egScore * (FullPhase - phase) + mgScore * phase) / FullPhase; }

// A score that favours one side scaled by that side's draw scale.
static void ApplyDrawScale() {
    if (mgScore > 0 && drawScaleWhite != NoScaling) mgScore = mgScore * drawScaleWhite / NoScaling;
    else if (mgScore < 0 && drawScaleBlack != NoScaling) mgScore = mgScore * drawScaleBlack / NoScaling;
}

// A lazy exit: the score seen from the side to move is beyond the window by more than margin.
static bool FarOutside(int score, int margin, int alpha, int beta) {
    return score + margin < alpha || score - margin > beta;
}

static bool OppositeBishops(const PlyState& state) {
    if (state.pieceUnits[White] != 3 || state.pieceUnits[Black] != 3 || !WhiteBishops || !BlackBishops) return false;
    const bool whiteLight = WhiteBishops & LightSquares, blackLight = BlackBishops & LightSquares;
    return whiteLight != blackLight &&
           std::abs(PopCount(WhitePawns) - PopCount(BlackPawns)) <= OppositeBishopPawnSpread;
}

// King, bishop and knight against the bare king, for the side S: drive the king to the right corner.
template <Side S>
static bool KbnkMate(const PlyState& state) {
    if (state.pieceUnits[S] != 6 || state.pieceUnits[S ^ 1] != 0 || !Knights<S>() || !Bishops<S>()) return false;
    const SquareTable& corner = (Bishops<S>() & LightSquares) ? KbnkLightCorner : KbnkDarkCorner;
    const int bonus =
        KbnkCornerWeight * corner[KingSq<S ^ 1>()] - KbnkKingDistance * Distance[whiteKingSq][blackKingSq];
    mgScore += Sign<S> * bonus;
    return true;
}

// Positions without pawns: tablebase, mating patterns and mop-up; the result in mgScore.
static void EvaluatePawnless(Side side, int ply) {
    const PlyState& state = plyState[ply];
    if (tablebasesPresent) {
        const int score = ProbeTablebase(side, ply);
        if (score != NoScore) {
            mgScore = score;
            return;
        }
    }
    if (!(WhiteRooksQueens | BlackRooksQueens) && (KbnkMate<White>(state) || KbnkMate<Black>(state))) return;
    if (BlackPieces == BlackKing && WhiteRooksQueens) mgScore += WonEnding;
    else if (WhitePieces == WhiteKing && BlackRooksQueens) mgScore -= WonEnding;
    // Mop-up: the stronger side wants the defending king at the edge and the kings close, without
    // ever losing the sign of its advantage.
    const int kingDistance = MopUpKingDistance * Distance[whiteKingSq][blackKingSq];
    if (mgScore > 0) {
        mgScore -= KingCentrality[blackKingSq] / 2 + kingDistance;
        if (mgScore < 0) mgScore = 1;
    } else if (mgScore < 0) {
        mgScore += KingCentrality[whiteKingSq] / 2 + kingDistance;
        if (mgScore > 0) mgScore = -1;
    }
    ApplyDrawScale();
}

int Evaluate(Side side, int ply, int alpha, int beta) {
    const PlyState& state = plyState[ply];
    const int whiteUnits = state.pieceUnits[White], blackUnits = state.pieceUnits[Black];
    drawScaleWhite = drawScaleBlack = NoScaling;
    whiteKingSq = state.kingSquare[White];
    blackKingSq = state.kingSquare[Black];
    allPawns = WhitePawns | BlackPawns;

    mgScore = state.materialBalance;
    egScore = state.materialBalance + PawnCountBonus[PopCount(WhitePawns)] - PawnCountBonus[PopCount(BlackPawns)];
    mgScore += side == White ? TempoMg : -TempoMg;
    egScore += side == White ? TempoEg : -TempoEg;
    if (whiteUnits < DrawRulePieceUnits || blackUnits < DrawRulePieceUnits) ComputeDrawScale(side, ply);

    const bool lazy = beta - alpha == 1 && whiteUnits > LazyPieceUnits && blackUnits > LazyPieceUnits;
    if (lazy && FarOutside(FromSideToMove(side, mgScore), LazyMarginMaterial, alpha, beta))
        return FromSideToMove(side, mgScore);

    if (!allPawns) {
        EvaluatePawnless(side, ply);
        return FromSideToMove(side, mgScore);
    }

    const TaperedScore pawns = EvaluatePawns(ply);
    mgScore += pawns.mg;
    egScore += pawns.eg;
    EvaluateKingSafety(ply);
    if (passedFilesWhite | passedFilesBlack) EvaluatePassedPawns(side, ply);
    // In a pawn ending everything gathered so far counts double.
    if (whiteUnits == 0 && blackUnits == 0) egScore *= 2;

    const int phase = std::min(FullPhase, whiteUnits + blackUnits + (WhiteQueens ? 1 : 0) + (BlackQueens ? 1 : 0));
    if (lazy && FarOutside(FromSideToMove(side, Blend(phase)), LazyMarginPieces, alpha, beta))
        return FromSideToMove(side, Blend(phase));

    EvaluatePieces(ply);
    mgScore += KingAttackBalance();
    mgScore = Blend(phase);
    if (OppositeBishops(state)) mgScore /= 2;
    ApplyDrawScale();
    return FromSideToMove(side, mgScore);
}
