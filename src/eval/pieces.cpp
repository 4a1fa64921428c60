// Piece terms: piece-square tables, mobility, outposts, open files, seventh rank, bishop pair,
// trapped and blocked pieces, and the king-attack tallies.
#include "eval/pieces.h"

#include <array>
#include <cstdlib>

#include "board/attacks.h"
#include "board/bitboards.h"
#include "board/diagram.h"
#include "board/init.h"
#include "eval/evalstate.h"
#include "eval/pawnev.h"
#include "eval/safety.h"
#include "movegen/movebits.h"

// clang-format off
static constexpr SquareTable KnightPST = FromDiagram({
    -100, -25, -15,  -5,  -5, -15, -35, -100,
     -20, -10,   0,  10,  10,   0, -10,  -20,
      -5,   5,  15,  20,  20,  15,   5,   -5,
       0,  10,  20,  25,  25,  20,  10,    0,
      -5,   5,  15,  20,  20,  15,   5,   -5,
     -20, -10,  10,  10,  10,  10, -10,  -20,
     -35, -25, -15,  -5,  -5, -15, -25,  -35,
     -50, -40, -30, -20, -20, -30, -40,  -50,
});

// Home squares are rated by development: the back rank is the worst row, and b2 and g2 earn 6,
// while b7 and g7 at the far end cost 2. The values enter both the middlegame and the endgame sum.
static constexpr SquareTable BishopPST = FromDiagram({
    -14, -12,  -9,  -6,  -6,  -9, -12, -14,
    -12,  -2,  -3,   0,   0,  -3,  -2, -12,
     -9,  -3,   4,   3,   3,   4,  -3,  -9,
     -6,   0,   3,  10,  10,   3,   0,  -6,
     -6,   0,   3,  10,  10,   3,   0,  -6,
     -9,  -3,   4,   3,   3,   4,  -3,  -9,
    -12,   6,  -3,   0,   0,  -3,   6, -12,
    -24, -22, -19, -16, -16, -19, -22, -24,
});

// The value depends on the file alone. What a rook gains from its rank is scored separately in
// RookTerms, by the seventh-rank bonus.
static constexpr SquareTable RookPST = FromDiagram({
    0, 3, 6, 9, 9, 6, 3, 0,
    0, 3, 6, 9, 9, 6, 3, 0,
    0, 3, 6, 9, 9, 6, 3, 0,
    0, 3, 6, 9, 9, 6, 3, 0,
    0, 3, 6, 9, 9, 6, 3, 0,
    0, 3, 6, 9, 9, 6, 3, 0,
    0, 3, 6, 9, 9, 6, 3, 0,
    0, 3, 6, 9, 9, 6, 3, 0,
});

static constexpr SquareTable QueenPST = FromDiagram({
    -18, -12,  -9,  -6,  -6,  -9, -12, -18,
    -12,  -6,  -3,   0,   0,  -3,  -6, -12,
     -9,  -3,   0,   3,   3,   0,  -3,  -9,
     -6,   0,   3,   6,   6,   3,   0,  -6,
     -6,   0,   3,   6,   6,   3,   0,  -6,
     -9,  -3,   0,   3,   3,   0,  -3,  -9,
    -12,  -6,  -3,   0,   0,  -3,  -6, -12,
    -23, -17, -14, -11, -11, -14, -17, -23,
});

// Middlegame only, per defending pawn.
static constexpr SquareTable KnightOutpost = FromDiagram({
    0, 0, 0,  0,  0, 0, 0, 0,
    0, 0, 0,  0,  0, 0, 0, 0,
    0, 0, 8, 16, 16, 8, 0, 0,
    0, 0, 8, 16, 16, 8, 0, 0,
    0, 0, 4,  8,  8, 4, 0, 0,
    0, 0, 0,  0,  0, 0, 0, 0,
    0, 0, 0,  0,  0, 0, 0, 0,
    0, 0, 0,  0,  0, 0, 0, 0,
});
// clang-format on

// By centre type: the more open the centre, the more the pair is worth.
static constexpr std::array<int, 3> BishopPairBonus = {50, 40, 30};

// Trapped bishop patterns for White as (bishop square, enemy pawn square); Black reads them mirrored.
static constexpr std::array<std::array<Square, 2>, 4> TrappedBishops = {{{SquareOf("a7"), SquareOf("b6")},
                                                                         {SquareOf("b8"), SquareOf("c7")},
                                                                         {SquareOf("h7"), SquareOf("g6")},
                                                                         {SquareOf("g8"), SquareOf("f7")}}};
// Taken from both sums for each pattern that matches, so it lasts into the endgame, unlike the
// blocked centre pawn below.
static constexpr int TrappedBishopPenalty = 175;
// A centre pawn on its start square, blocked, shutting in its own bishop: (pawn, blocker, bishop).
static constexpr std::array<std::array<Square, 3>, 2> BlockedCentrePawns = {
    {{SquareOf("e2"), SquareOf("e3"), SquareOf("f1")}, {SquareOf("d2"), SquareOf("d3"), SquareOf("c1")}}};
static constexpr int BlockedCentrePawnPenalty = 20;

// Mobility is counted around a typical number of squares for each piece.
static constexpr int KnightMobilityBase = 4, KnightMobility = 3;
// The count minus the base may be negative: a bishop with 2 squares gets 5 * (2 - 5) = -15, one
// with 9 squares gets +20.
static constexpr int BishopMobilityBase = 5, BishopMobility = 5;
static constexpr int RookMobilityBase = 7, RookMobilityMg = 2, RookMobilityEg = 4;
static constexpr int QueenMobilityBase = 13, QueenMobilityMg = 1, QueenMobilityEg = 2;

static constexpr int RookOpenFile = 20, RookHalfOpenFile = 10;
static constexpr int RookSeventhMg = 20, RookSeventhEg = 40;
static constexpr int EarlyQueenPenalty = 25;
static constexpr int QueenSeventhMg = 15, QueenSeventhEg = 30;
static constexpr int BadBishopMg = 2, BadBishopEg = 3;
static constexpr int BishopAgainstKnightsEg = 40;

// King-attack weights of the pieces, and how near a piece must stand to count without reaching.
static constexpr int KnightAttackWeight = 1, BishopAttackWeight = 1, RookAttackWeight = 2, QueenAttackWeight = 4;
// The comparison is strict: a piece at distance 3 counts, one at distance 4 must reach the king
// zone.
static constexpr int AttackDistance = 4;

// The zones are shared state that is only read here, so they must already belong to the position
// being evaluated when the piece terms run.
template <Side S>
static Bitboard KingZone() {
    return S == White ? whiteKingZone : blackKingZone;
}

// Counts a piece of side S once, however many zone squares it reaches. Both tallies are indexed by
// the attacking side, not by the side whose king is under attack, and they are only ever
// incremented here.
template <Side S>
static void TallyKingAttack(Square s, Bitboard mobility, int weight) {
    if ((mobility & KingZone<S ^ 1>()) || Distance[s][KingSq<S ^ 1>()] < AttackDistance) {
        kingAttackers[S]++;
        kingAttackWeight[S] += weight;
    }
}

// Side S's squares of the trapped bishops and of the blocked centre pawns: without a bishop, or a pawn,
// on one of them no pattern can match.
template <Side S>
static constexpr Bitboard TrappedBishopSquares = [] {
    Bitboard set = 0;
    // Element 0 of a pattern has to stay the bishop square, because this mask decides whether the
    // pattern loop runs at all.
    for (const auto& pattern : TrappedBishops) set |= Bitboard{1} << MirrorRanksAndFiles<S>(pattern[0]);
    return set;
}();
template <Side S>
static constexpr Bitboard BlockedPawnSquares = [] {
    Bitboard set = 0;
    // Here element 0 is the pawn, not the bishop, so this mask is tested against the pawns of S.
    for (const auto& pattern : BlockedCentrePawns) set |= Bitboard{1} << MirrorRanksAndFiles<S>(pattern[0]);
    return set;
}();

// The masks are a cheap first test that spares most positions the loops. Each pattern is then
// checked in full, since the mask only says that some bishop or pawn stands on a listed square. A
// white bishop on a7 with a black pawn on b6 costs White 175 in both sums.
template <Side S>
static void TrappedAndBlocked(TaperedScore& sums) {
    if (Bishops<S>() & TrappedBishopSquares<S>)
        for (const auto& [bishop, pawn] : TrappedBishops)
            if ((Bishops<S>() & SquareBit[MirrorRanksAndFiles<S>(bishop)]) &&
                (Pawns<S ^ 1>() & SquareBit[MirrorRanksAndFiles<S>(pawn)]))
                sums.Add(-TrappedBishopPenalty);
    // The blocker may be a piece of either colour, as Occupied is tested. The cost falls on the
    // middlegame sum alone.
    if (Pawns<S>() & BlockedPawnSquares<S>)
        for (const auto& [pawn, blocker, bishop] : BlockedCentrePawns)
            if ((Pawns<S>() & SquareBit[MirrorRanksAndFiles<S>(pawn)]) &&
                (Occupied & SquareBit[MirrorRanksAndFiles<S>(blocker)]) &&
                (Bishops<S>() & SquareBit[MirrorRanksAndFiles<S>(bishop)]))
                sums.mg -= BlockedCentrePawnPenalty;
}

template <Side S>
static void KnightTerms(TaperedScore& sums, Bitboard enemyPawnAttacks) {
    for (Bitboard set = Knights<S>(); set; set &= set - 1) {
        const Square s = LowestBit(set);
        sums.Add(KnightPST[MirrorRanksAndFiles<S>(s)]);
        const Bitboard mobility = KnightAttacks[s] & ~Pawns<S>();
        // Squares hit by enemy pawns do not count as mobility. A knight with 8 targets, one
        // holding an own pawn and two others attacked by enemy pawns, scores 3 * (5 - 4) = 3.
        sums.Add(KnightMobility * (PopCount(mobility & ~enemyPawnAttacks) - KnightMobilityBase));
        // An outpost: no enemy pawn can ever attack the square.
        if (!(AdjacentAhead<S>(s) & Pawns<S ^ 1>())) {
            const Bitboard defenders = PawnAttackers<S>(s) & Pawns<S>();
            // An undefended outpost earns nothing, because the table value is multiplied by the
            // number of defending pawns: a white knight on d5 gets 16 with one defender and 32
            // with two.
            sums.mg += PopCount(defenders) * KnightOutpost[MirrorRanksAndFiles<S>(s)];
        }
        // The unfiltered mobility is passed on, so a zone square guarded by an enemy pawn still
        // counts as an attack.
        TallyKingAttack<S>(s, mobility, KnightAttackWeight);
    }
}

template <Side S>
static void BishopTerms(TaperedScore& sums) {
    for (Bitboard set = Bishops<S>(); set; set &= set - 1) {
        const Square s = LowestBit(set);
        sums.Add(BishopPST[MirrorRanksAndFiles<S>(s)]);
        // Only own pawns are removed, so squares held by other own pieces count. Unlike the
        // knight's, this count ignores enemy pawn attacks.
        const Bitboard mobility = GetBishopAttacks(s) & ~Pawns<S>();
        sums.Add(BishopMobility * (PopCount(mobility) - BishopMobilityBase));
        TallyKingAttack<S>(s, mobility, BishopAttackWeight);
    }
}

template <Side S>
static void RookTerms(TaperedScore& sums) {
    const Square enemyKing = KingSq<S ^ 1>();
    for (Bitboard set = Rooks<S>(); set; set &= set - 1) {
        const Square s = LowestBit(set);
        const int file = FileOf[s];
        sums.Add(RookPST[MirrorRanksAndFiles<S>(s)]);
        // Own rooks and queens are left in, so a rook keeps credit for a square where it backs up
        // another heavy piece.
        const Bitboard mobility = GetRookAttacks(s) & ~(Pawns<S>() | Knights<S>() | Bishops<S>());
        const int n = PopCount(mobility) - RookMobilityBase;
        sums.mg += RookMobilityMg * n;
        sums.eg += RookMobilityEg * n;
        const bool nearKing = std::abs(file - FileOf[enemyKing]) < 2;
        // Near the enemy king, on its file or a neighbouring one, the file bonus is added to the
        // middlegame sum a second time: an open file gives 40 and 20, a half-open one 20 and 10.
        if (!(FileMask[file] & allPawns)) {
            sums.Add(RookOpenFile);
            if (nearKing) sums.mg += RookOpenFile;
        } else if (!(FileMask[file] & Pawns<S>())) {
            sums.Add(RookHalfOpenFile);
            if (nearKing) sums.mg += RookHalfOpenFile;
        }
        const int rank = RelativeRank<S>(RankOf[s]);
        // The eighth rank qualifies too, but there only through the king test, since no pawn
        // stands on that rank.
        if (rank >= 7 && (RelativeRank<S>(RankOf[enemyKing]) == 8 || (Pawns<S ^ 1>() & RankMask[RankOf[s]]))) {
            sums.mg += RookSeventhMg;
            sums.eg += RookSeventhEg;
        }
        TallyKingAttack<S>(s, mobility, RookAttackWeight);
    }
}

template <Side S>
static void QueenTerms(TaperedScore& sums, int castleRights) {
    constexpr int rights = S == White ? WhiteRights : BlackRights;
    for (Bitboard set = Queens<S>(); set; set &= set - 1) {
        const Square s = LowestBit(set);
        sums.Add(QueenPST[MirrorRanksAndFiles<S>(s)]);
        const Bitboard mobility = (GetRookAttacks(s) | GetBishopAttacks(s)) & ~Pieces<S>();
        const int n = PopCount(mobility) - QueenMobilityBase;
        sums.mg += QueenMobilityMg * n;
        sums.eg += QueenMobilityEg * n;
        const int rank = RelativeRank<S>(RankOf[s]);
        // The penalty ends as soon as the side has no castling right left, whether it castled or
        // lost the rights.
        if ((castleRights & rights) && rank > 2) sums.mg -= EarlyQueenPenalty;
        // Stricter than the rook's rule: an own rook must share the rank and the enemy king must
        // be on its back rank. Enemy pawns on the rank do not suffice.
        if (rank >= 7 && RelativeRank<S>(RankOf[KingSq<S ^ 1>()]) == 8 && (Rooks<S>() & RankMask[RankOf[s]])) {
            sums.mg += QueenSeventhMg;
            sums.eg += QueenSeventhEg;
        }
        TallyKingAttack<S>(s, mobility, QueenAttackWeight);
    }
}

// The bishop pair; a lone bishop hemmed in by its own pawns, or facing only knights with pawns on both wings.
template <Side S>
static void BishopPairTerms(TaperedScore& sums) {
    const int bishops = PopCount(Bishops<S>());
    if (bishops == 2) {
        // centreType is left behind by EvaluatePawns, from the hash entry or freshly computed, so
        // that call has to come first. Three or more bishops get no bonus.
        sums.Add(BishopPairBonus[centreType]);
    } else if (bishops == 1) {
        const Bitboard colour = (Bishops<S>() & LightSquares) ? LightSquares : DarkSquares;
        // Each own pawn on the bishop's colour counts, blocked or not: four of them cost 8 in the
        // middlegame and 12 in the endgame.
        const int blocking = PopCount(Pawns<S>() & colour);
        sums.eg -= BadBishopEg * blocking;
        sums.mg -= BadBishopMg * blocking;
        if (!Bishops<S ^ 1>() && Knights<S ^ 1>() && (allPawns & QueenSideFiles) && (allPawns & KingSideFiles))
            sums.eg += BishopAgainstKnightsEg;
    }
}

// Side S's terms from its own point of view, summed for the caller to add with S's sign.
template <Side S>
static TaperedScore PieceTermsOf(int castleRights, Bitboard enemyPawnAttacks) {
    TaperedScore sums{0, 0};
    TrappedAndBlocked<S>(sums);
    KnightTerms<S>(sums, enemyPawnAttacks);
    BishopTerms<S>(sums);
    RookTerms<S>(sums);
    QueenTerms<S>(sums, castleRights);
    BishopPairTerms<S>(sums);
    return sums;
}

// Must follow EvaluatePawns and precede KingAttackBalance in Evaluate.
void EvaluatePieces(int ply) {
    // The tallies only grow during the terms, so without this reset they would carry over from the
    // last position. The early returns in Evaluate skip this function and leave them stale.
    kingAttackers[White] = kingAttackers[Black] = 0;
    kingAttackWeight[White] = kingAttackWeight[Black] = 0;
    const int castleRights = plyState[ply].castleRights;
    const TaperedScore white = PieceTermsOf<White>(castleRights, PawnAttacks<Black>());
    const TaperedScore black = PieceTermsOf<Black>(castleRights, PawnAttacks<White>());
    // Both results are from their own side's view; subtracting Black's turns them into White's
    // view, which the shared sums use.
    mgScore += white.mg - black.mg;
    egScore += white.eg - black.eg;
}
