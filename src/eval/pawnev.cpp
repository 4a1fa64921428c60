// Pawn structure with its pawn hash, and the passed-pawn terms that depend on kings and pieces.
#include "eval/pawnev.h"

#include <algorithm>
#include <array>

#include "board/bitboards.h"
#include "board/diagram.h"
#include "board/fuzzcaps.h"
#include "board/init.h"
#include "board/platform.h"
#include "eval/evalstate.h"
#include "movegen/movebits.h"
#include "search/see.h"

// clang-format off
static constexpr SquareTable PawnPST = FromDiagram({   // middlegame only
     0,  0,  0,  0,  0,  0,  0,  0,
    -3,  0,  3,  6,  6,  3,  0, -3,
    -3,  0,  3,  6,  6,  3,  0, -3,
    -3,  0,  6, 12, 12,  6,  0, -3,
    -3,  0,  8, 16, 16,  8,  0, -3,
    -3,  0,  3, 10, 10,  3,  0, -3,
    -3,  0,  3,  6,  6,  3,  0, -3,
     0,  0,  0,  0,  0,  0,  0,  0,
});

// By file a..h (index 1..8).
static constexpr std::array<int, 9> IsolatedMg = {0, 10, 10, 11, 12, 12, 11, 10, 10};
static constexpr std::array<int, 9> IsolatedEg = {0, 18, 18, 19, 20, 20, 19, 18, 18};
static constexpr std::array<int, 9> DoubledMg  = {0,  7,  6,  6,  6,  6,  6,  6,  7};
static constexpr std::array<int, 9> DoubledEg  = {0, 10, 10, 10, 10, 10, 10, 10, 10};
static constexpr std::array<int, 9> BackwardMg = {0, 10, 10, 10, 12, 12, 10, 10, 10};
static constexpr std::array<int, 9> BackwardEg = {0, 12, 12, 12, 14, 14, 12, 12, 12};

// By the pawn's rank counted from its own side (index 1..8).
static constexpr std::array<int, 9> CandidateMg   = {0, 0,  5,  5, 10, 15, 25,  0, 0};
static constexpr std::array<int, 9> CandidateEg   = {0, 0, 10, 10, 20, 30, 50,  0, 0};
static constexpr std::array<int, 9> PassedMg      = {0, 0, 10, 10, 17, 30, 50, 70, 0};
static constexpr std::array<int, 9> PassedEgScale = {0, 0,  0,  0, 10, 30, 45, 64, 0};  // 64ths
// clang-format on

// A weak pawn on a file with no pawn ahead of it can be attacked from the front as well.
static constexpr int OpenWeakPawnMg = 10;
static constexpr int DuoBonus = 2;

// Passed pawns: a base endgame bonus, and a value that the pawn's rank scales in 64ths.
static constexpr int PassedBase = 10;
static constexpr int PassedBaseKnightOnly = 40;  // a rook pawn against knights alone
static constexpr int PassedValue = 120;
static constexpr int UnstoppableValue = 600;
static constexpr int FreePushValue = 50;
static constexpr int KingSupportValue = 100;
static constexpr int OwnKingStopDistance = 5;
static constexpr int EnemyKingStopDistance = 20;

static PawnHashEntry builtInEntry[1];
PawnHashEntry* pawnHashTable = builtInEntry;
std::uint32_t pawnHashEntries = 1, pawnHashMask = 0;
int passedFilesWhite, passedFilesBlack, centreType;

static TableStore pawnStore;
// Whether an entry was stored since the table was allocated or emptied.
static bool pawnHashWritten;

std::uint32_t AllocatePawnHash(std::uint64_t entries) {
    entries = FuzzCapPawnHashEntries(entries);
    const auto allocate = [](std::uint64_t count) {
        void* memory = ZeroedTable(pawnStore, count, sizeof(PawnHashEntry), alignof(PawnHashEntry));
        pawnHashTable = static_cast<PawnHashEntry*>(memory);
        return memory != nullptr;
    };
    pawnStore.reset();
    pawnHashEntries = static_cast<std::uint32_t>(AllocateHalving(entries, MaxPawnHashEntries, allocate));
    if (pawnHashEntries == 1) {
        builtInEntry[0] = PawnHashEntry{};
        pawnHashTable = builtInEntry;
    }
    pawnHashMask = pawnHashEntries - 1;
    pawnHashWritten = false;
    return pawnHashEntries;
}

// A table nothing was stored in since it came from calloc or was last emptied is left untouched.
void ClearPawnHash() {
    if (!pawnHashWritten) return;
    for (std::uint32_t i = 0; i < pawnHashEntries; i++) {
        pawnHashTable[i].key = 0;
        pawnHashTable[i].packed = 0;
    }
    pawnHashWritten = false;
}

// Enemy pawns attacking s outnumber own pawns defending it.
template <Side S>
static bool Outnumbered(Square s) {
    return PopCount(PawnAttackers<S ^ 1>(s) & Pawns<S ^ 1>()) > PopCount(PawnAttackers<S>(s) & Pawns<S>());
}

// The squares side S's pawns can advance to over free squares that the enemy pawns do not outnumber.
template <Side S>
static Bitboard SafePaths() {
    const Bitboard pawns = WhitePawns | BlackPawns;
    Bitboard path = 0;
    for (Bitboard set = Pawns<S>(); set; set &= set - 1) {
        for (Square s = LowestBit(set) + Up<S>; RelativeRank<S>(RankOf[s]) < 8; s += Up<S>) {
            if ((pawns & SquareBit[s]) || Outnumbered<S>(s)) break;
            path |= SquareBit[s];
        }
    }
    return path;
}

// A pawn without support from behind is not backward if it can step safely onto a defended square.
template <Side S>
static bool CanStepIntoSupport(Square s, int rank, Bitboard path) {
    const auto safeAndDefended = [path](Square t) {
        return (path & SquareBit[t]) && (PawnAttackers<S>(t) & Pawns<S>());
    };
    return safeAndDefended(s + Up<S>) || (rank == 2 && safeAndDefended(s + 2 * Up<S>));
}

// Walking up its file to the first square an enemy pawn attacks, the pawn would be passed there and
// its own pawns would hold the square.
template <Side S>
static bool IsCandidate(Square s) {
    const Bitboard pawns = WhitePawns | BlackPawns;
    for (Square t = s + Up<S>; RelativeRank<S>(RankOf[t]) <= 6; t += Up<S>) {
        if (pawns & SquareBit[t]) return false;
        const Bitboard attackers = PawnAttackers<S ^ 1>(t) & Pawns<S ^ 1>();
        if (!attackers) continue;
        return !(PassedMask<S>(t) & Pawns<S ^ 1>()) &&
               PopCount(attackers) <= PopCount(PawnAttackers<S>(t) & Pawns<S>());
    }
    return false;
}

// Side S's structure terms from its own point of view; fills its passed-file byte.
template <Side S>
static TaperedScore PawnTermsOf(int& passedFiles) {
    const Bitboard own = Pawns<S>(), their = Pawns<S ^ 1>(), pawns = own | their;
    const Bitboard path = SafePaths<S>();
    TaperedScore score{0, 0};
    passedFiles = 0;
    for (Bitboard set = own; set; set &= set - 1) {
        const Square s = LowestBit(set);
        const int file = FileOf[s], rank = RelativeRank<S>(RankOf[s]);
        const bool openAhead = !(FileAhead<S>(s) & pawns);
        score.mg += PawnPST[MirrorRanksAndFiles<S>(s)];
        const bool passed = !(PassedMask<S>(s) & their);
        if (passed) passedFiles |= 1 << (file - 1);
        if (!(AdjacentFiles[s] & own)) {
            score.mg -= IsolatedMg[file] + (openAhead ? OpenWeakPawnMg : 0);
            score.eg -= IsolatedEg[file];
        } else if (!(AdjacentBehind<S>(s) & own) && !CanStepIntoSupport<S>(s, rank, path)) {
            score.mg -= BackwardMg[file] + (openAhead ? OpenWeakPawnMg : 0);
            score.eg -= BackwardEg[file];
        }
        if (PopCount(FileMask[file] & own) > 1) {
            score.mg -= DoubledMg[file];
            score.eg -= DoubledEg[file];
        }
        if (AdjacentFiles[s] & RankMask[RankOf[s]] & own) {
            score.mg += DuoBonus;
            score.eg += DuoBonus;
        }
        if (!passed && !(FileAhead<S>(s) & their) && IsCandidate<S>(s)) {
            score.mg += CandidateMg[rank];
            score.eg += CandidateEg[rank];
        }
    }
    return score;
}

static int CentreType() {
    const Bitboard centreFiles = FileMask[4] | FileMask[5];
    const Bitboard white = WhitePawns & centreFiles, black = BlackPawns & centreFiles;
    const int count = PopCount(white | black);
    if (count < 2) return 0;
    return count == 4 && PopCount(white) == 2 && (white << 8) == black ? 2 : 1;
}

TaperedScore EvaluatePawns(int ply) {
    const std::uint32_t key = plyState[ply].pawnKey;
    PawnHashEntry& entry = pawnHashTable[key & pawnHashMask];
    if (entry.key == key) {
        passedFilesWhite = entry.packed & 255;
        passedFilesBlack = (entry.packed >> 8) & 255;
        centreType = (entry.packed >> 16) & 255;
        return {entry.mg, entry.eg};
    }
    const TaperedScore white = PawnTermsOf<White>(passedFilesWhite);
    const TaperedScore black = PawnTermsOf<Black>(passedFilesBlack);
    centreType = CentreType();
    const TaperedScore score{white.mg - black.mg, white.eg - black.eg};
    pawnHashWritten = true;
    entry.key = key;
    entry.mg = score.mg;
    entry.packed = static_cast<std::uint32_t>(passedFilesWhite | passedFilesBlack << 8 | centreType << 16);
    entry.eg = score.eg;
    return score;
}

bool KingCatchesWhitePawn(Side side, Square pawnSquare, Square kingSquare) {
    const Square promotion = SquareOf("a8") + FileIndex[pawnSquare];
    return Distance[kingSquare][promotion] <= 8 - RankOf[pawnSquare] + (side == Black ? 1 : 0);
}

bool KingCatchesBlackPawn(Side side, Square pawnSquare, Square kingSquare) {
    const Square promotion = FileIndex[pawnSquare];
    return Distance[kingSquare][promotion] <= RankOf[pawnSquare] - 1 + (side == White ? 1 : 0);
}

bool PawnPushUnsafe(Square pawnSquare, Side pawnSide) {
    const Square stop = pawnSquare + (pawnSide == White ? Up<White> : Up<Black>);
    if (Occupied & SquareBit[stop]) return true;
    return StaticExchange(pawnSide, MoveWord(pawnSquare, stop, PawnType)) < 0;
}

// Side S's passed pawns from its own point of view, added to the shared scores with its sign.
template <Side S>
static void PassedPawnsOf(Side side, int ply, int files) {
    const Square ownKing = KingSq<S>(), theirKing = KingSq<S ^ 1>();
    const bool enemyHasPieces = plyState[ply].pieceUnits[S ^ 1] != 0;
    const bool enemyKnightsOnly = Knights<S ^ 1>() && !(RooksQueens<S ^ 1>() | Bishops<S ^ 1>());
    for (; files; files &= files - 1) {
        const int file = LowestBit32(static_cast<std::uint32_t>(files)) + 1;
        const Bitboard onFile = Pawns<S>() & FileMask[file];
        if (!onFile) continue;  // a pawn-key collision can mark a file without pawns
        const Square s = S == White ? HighestBit(onFile) : LowestBit(onFile);
        const int rank = RelativeRank<S>(RankOf[s]);
        if (rank < 2 || rank > 7) continue;
        mgScore += Sign<S> * PassedMg[rank];
        const bool caught =
            S == White ? KingCatchesWhitePawn(side, s, theirKing) : KingCatchesBlackPawn(side, s, theirKing);
        int base = PassedBase, value = PassedValue;
        if (!caught && !enemyHasPieces) value += UnstoppableValue;
        if (!PawnPushUnsafe(s, S)) value += FreePushValue;
        if (Distance[ownKing][s] == 1 && RelativeRank<S>(RankOf[ownKing]) >= rank) value += KingSupportValue;
        if ((file == 1 || file == 8) && enemyKnightsOnly) base = PassedBaseKnightOnly;
        const Square stop = s + Up<S>;
        value -= OwnKingStopDistance * Distance[ownKing][stop];
        value += EnemyKingStopDistance * Distance[theirKing][stop];
        if (value > 0) base += (PassedEgScale[rank] * value + 32) / 64;
        egScore += Sign<S> * base;
    }
}

void EvaluatePassedPawns(Side side, int ply) {
    PassedPawnsOf<White>(side, ply, passedFilesWhite);
    PassedPawnsOf<Black>(side, ply, passedFilesBlack);
}
