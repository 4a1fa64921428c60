// King safety: endgame king placement, pawn shelter and storm, shut-in rooks, back ranks, king attack.
#include "eval/safety.h"

#include <algorithm>
#include <array>

#include "board/bitboards.h"
#include "board/diagram.h"
#include "board/init.h"
#include "eval/evalstate.h"

// clang-format off
static constexpr SquareTable KingCentreEndgame = FromDiagram({
    -60, -40, -30, -20, -20, -30, -40, -60,
    -40, -20, -10,   0,   0, -10, -20, -40,
    -30, -10,   0,  10,  10,   0, -10, -30,
    -20,   0,  10,  20,  20,  10,   0, -20,
    -20,   0,  10,  20,  20,  10,   0, -20,
    -30, -10,   0,  10,  10,   0, -10, -30,
    -40, -20, -10,   0,   0, -10, -20, -40,
    -60, -40, -30, -20, -20, -30, -40, -60,
});

static constexpr SquareTable KingKingsideEndgame = FromDiagram({
    -60, -40, -20, -20, -20, -20, -20, -20,
    -60, -40, -20,  20,  40,  40,  40,  30,
    -60, -40, -20,  20,  60,  60,  60,  30,
    -60, -40, -20,  20,  60,  60,  60,  30,
    -60, -40, -20,  20,  40,  40,  40,  30,
    -60, -40, -20,  20,  20,  20,  20,  20,
    -60, -40, -20,   0,   0,   0,   0,   0,
    -60, -40, -20, -20, -20, -20, -20, -20,
});

static constexpr SquareTable KingQueensideEndgame = MirrorFiles(KingKingsideEndgame);

// The base of the shelter penalty, by king square.
static constexpr SquareTable KingSquarePenalty = FromDiagram({
    -80, -80, -80, -80, -80, -80, -80, -80,
    -80, -80, -80, -80, -80, -80, -80, -80,
    -80, -80, -80, -80, -80, -80, -80, -80,
    -80, -80, -80, -80, -80, -80, -80, -80,
    -70, -70, -70, -70, -70, -70, -70, -70,
    -30, -30, -40, -60, -60, -40, -30, -30,
    -15, -10, -30, -40, -40, -30, -10, -15,
    -10,   0, -20, -35, -35, -20,   0, -10,
});

// By the own rank of a file's rearmost own pawn (index 1..8).
static constexpr std::array<int, 9> ShelterPenalty = {0, 0, 0, 10, 20, 28, 34, 38, 0};
// By 9 - the own rank of a file's most advanced enemy pawn (index 1..8).
static constexpr std::array<int, 9> StormPenalty = {0, 0, 0, 0, 8, 20, 40, 25, 0};
// By the number of attackers, 0..16; in 256ths.
static constexpr std::array<int, 17> KingAttackWeight = {0,   0,   128, 192, 224, 240, 248, 252, 254,
                                                         255, 256, 256, 256, 256, 256, 256, 256};
// clang-format on

// A file without an own pawn in front of the king shelters as little as an open one.
static constexpr int MissingShelterPawn = 40;
static constexpr int ThreatPieceUnits = 12;
static constexpr int ShutInRookPenalty = 65;
static constexpr int BackRankPenalty = 8;
static constexpr int KingAttackScale = 20;

Bitboard whiteKingZone, blackKingZone;
bool whiteKingUnthreatened, blackKingUnthreatened;
int kingAttackers[2], kingAttackWeight[2];

// Shelter plus storm of one file (1..8) in front of side S's king.
template <Side S>
static int FileShelter(int file) {
    int value = 0;
    const Bitboard own = Pawns<S>() & FileMask[file];
    if (!own) {
        value += MissingShelterPawn;
    } else {
        const int rank = RelativeRank<S>(RankOf[S == White ? LowestBit(own) : HighestBit(own)]);
        value += rank >= RelativeRank<S>(RankOf[KingSq<S>()]) ? ShelterPenalty[rank] : MissingShelterPawn;
    }
    const Bitboard storm = Pawns<S ^ 1>() & FileMask[file];
    if (storm) value += StormPenalty[9 - RelativeRank<S>(RankOf[S == White ? LowestBit(storm) : HighestBit(storm)])];
    return value;
}

int WhiteFileShelter(int file) { return FileShelter<White>(file); }
int BlackFileShelter(int file) { return FileShelter<Black>(file); }

// A king in its corner behind two pawns, or behind a fianchetto with its bishop, needs no more.
template <Side S>
static bool ShelterIsSafe() {
    constexpr bool W = S == White;
    const Bitboard king = SquareBit[KingSq<S>()];
    const Bitboard pawns = Pawns<S>(), bishops = Bishops<S>();
    const Bitboard kingsideFianchetto = W ? SquaresF2G3H2 : SquaresF7G6H7;
    const Bitboard queensideFianchetto = W ? SquaresA2B3C2 : SquaresA7B6C7;
    if (king & (W ? SquaresG1H1 : SquaresG8H8))
        return ((pawns & SquareBit[MirrorRanks<S>(SquareOf("g2"))]) && (pawns & (W ? SquaresH2H3 : SquaresH6H7))) ||
               ((pawns & kingsideFianchetto) == kingsideFianchetto && (bishops & (W ? CrossG2 : CrossG7)));
    if (king & (W ? SquaresA1B1 : SquaresA8B8))
        return ((pawns & SquareBit[MirrorRanks<S>(SquareOf("b2"))]) && (pawns & (W ? SquaresA2A3 : SquaresA6A7))) ||
               ((pawns & queensideFianchetto) == queensideFianchetto && (bishops & (W ? CrossB2 : CrossB7)));
    return false;
}

// The last shelter penalty worked out from the files for each side, with everything it depends on: the
// king's square, both sides' pawns and the side's castling rights. Position after position of the search
// keeps them all, and then the penalty is the one remembered.
namespace {

struct ShelterMemo {
    Bitboard ownPawns, enemyPawns;
    Square king;
    int rights;
    int penalty;
};

}  // namespace

static ShelterMemo shelterMemo[2] = {{0, 0, NoSquare, 0, 0}, {0, 0, NoSquare, 0, 0}};

// Side S's shelter penalty: the king square's base, averaged over the king's own three files and
// the better of them and the castled positions still open to it.
template <Side S>
static int ShelterPenaltyOf(int ply, bool safe) {
    constexpr int shortRight = S == White ? WhiteShortRight : BlackShortRight;
    constexpr int longRight = S == White ? WhiteLongRight : BlackLongRight;
    const int base = -KingSquarePenalty[MirrorRanksAndFiles<S>(KingSq<S>())];
    if (safe) return base;
    const int rights = plyState[ply].castleRights & (shortRight | longRight);
    ShelterMemo& memo = shelterMemo[S];
    if (memo.king == KingSq<S>() && memo.ownPawns == Pawns<S>() && memo.enemyPawns == Pawns<S ^ 1>() &&
        memo.rights == rights)
        return memo.penalty;
    const int file = FileOf[KingSq<S>()];
    int here = base + 2 * FileShelter<S>(file);
    if (file > 1) here += FileShelter<S>(file - 1);
    if (file < 8) here += FileShelter<S>(file + 1);
    int best = here;
    if (rights & shortRight) best = std::min(best, FileShelter<S>(6) + 2 * FileShelter<S>(7) + FileShelter<S>(8));
    if (rights & longRight) best = std::min(best, FileShelter<S>(1) + 2 * FileShelter<S>(2) + FileShelter<S>(3));
    memo = {Pawns<S>(), Pawns<S ^ 1>(), KingSq<S>(), rights, (here + best) / 2};
    return memo.penalty;
}

static void WhiteKingShelter(int ply) { mgScore -= ShelterPenaltyOf<White>(ply, ShelterIsSafe<White>()); }
static void BlackKingShelter(int ply) { mgScore += ShelterPenaltyOf<Black>(ply, ShelterIsSafe<Black>()); }

// Both kings are drawn to the wing that holds the pawns; Black's reading at 63 - square also mirrors
// the file, so it reads the other wing's table.
static int KingPlacementEndgame() {
    const bool queenside = allPawns & QueenSideFiles, kingside = allPawns & KingSideFiles;
    if (!queenside && kingside) return KingKingsideEndgame[whiteKingSq] - KingQueensideEndgame[63 - blackKingSq];
    if (queenside && !kingside) return KingQueensideEndgame[whiteKingSq] - KingKingsideEndgame[63 - blackKingSq];
    return KingCentreEndgame[whiteKingSq] - KingCentreEndgame[63 - blackKingSq];
}

// A rook next to its king in the corner, the king having walked there instead of castling. A king
// on its d- or e-file square has not gone that way yet.
static bool KingShutsInRook(Square king, int backRank, Bitboard rooks, const Bitboard* cornerZone) {
    const int file = FileOf[king];
    return RankOf[king] == backRank && file != 4 && file != 5 && (rooks & cornerZone[file - 1]);
}

static int ShutInRooks() {
    int score = 0;
    if (KingShutsInRook(whiteKingSq, 1, WhiteRooks, WhiteCornerZone)) score -= ShutInRookPenalty;
    if (KingShutsInRook(blackKingSq, 8, BlackRooks, BlackCornerZone)) score += ShutInRookPenalty;
    return score;
}

// A king on its back rank walled in by its own pawns, facing an enemy rook or queen.
static int BackRanks() {
    int score = 0;
    if (WhiteRooksQueens && RankOf[blackKingSq] == 8) {
        const Bitboard escape = KingAttacks[blackKingSq] & RankMask[7];
        if ((BlackPawns & escape) == escape) score += BackRankPenalty;
    }
    if (BlackRooksQueens && RankOf[whiteKingSq] == 1) {
        const Bitboard escape = KingAttacks[whiteKingSq] & RankMask[2];
        if ((WhitePawns & escape) == escape) score -= BackRankPenalty;
    }
    return score;
}

void EvaluateKingSafety(int ply) {
    const PlyState& state = plyState[ply];
    whiteKingUnthreatened = !(BlackQueens && state.pieceUnits[Black] > ThreatPieceUnits);
    blackKingUnthreatened = !(WhiteQueens && state.pieceUnits[White] > ThreatPieceUnits);
    egScore += KingPlacementEndgame();
    whiteKingZone = KingAttacks[whiteKingSq] | SquareBit[whiteKingSq];
    blackKingZone = KingAttacks[blackKingSq] | SquareBit[blackKingSq];
    if (!whiteKingUnthreatened) WhiteKingShelter(ply);
    if (!blackKingUnthreatened) BlackKingShelter(ply);
    mgScore += ShutInRooks() + BackRanks();
}

int KingAttackBalance() {
    const auto value = [](Side side) {
        return KingAttackWeight[std::min(kingAttackers[side], 16)] * kingAttackWeight[side] * KingAttackScale / 256;
    };
    return (blackKingUnthreatened ? 0 : value(White)) - (whiteKingUnthreatened ? 0 : value(Black));
}
