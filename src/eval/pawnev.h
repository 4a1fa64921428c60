// Pawn structure with its pawn hash, and the passed-pawn terms that depend on kings and pieces.
#pragma once

#include <cstdint>

#include "board/params.h"
#include "eval/evalstate.h"

// One pawn configuration's cached structure score: 16 bytes, scores from White's point of view.
struct PawnHashEntry {
    std::uint32_t key;  // the full pawn key
    std::int32_t mg;
    std::uint32_t packed;  // bits 0-7 passed files of White, 8-15 of Black, 16-23 centre type
    std::int32_t eg;
};
static_assert(sizeof(PawnHashEntry) == 16);

inline constexpr std::uint32_t PawnHashEntriesPerMegabyte = (1 << 20) / sizeof(PawnHashEntry);

inline constexpr int DefaultPawnHashEntries = 262144;
// The most entries any request gets, 1 GB: a mistyped size must not ask for more memory than a machine has.
inline constexpr std::uint64_t MaxPawnHashEntries = std::uint64_t{1} << 26;

// Until the first allocation the table is one built-in entry, so an index is always inside it.
extern PawnHashEntry* pawnHashTable;
extern std::uint32_t pawnHashEntries, pawnHashMask;

// Set by EvaluatePawns: bit f - 1 marks a passed pawn of that side on file f (a = 1). The centre type
// is 0 with fewer than two d- and e-pawns, 2 with two white ones each blocked by a black one, else 1.
extern int passedFilesWhite, passedFilesBlack, centreType;

// Replaces the table by one of zeroed entries: the largest power of two not above entries (at least
// one, at most MaxPawnHashEntries), halved again while memory is short. Returns the number of entries
// allocated.
std::uint32_t AllocatePawnHash(std::uint64_t entries);

// Forgets every stored configuration: key and packed word of each entry set to 0.
void ClearPawnHash();

// Asks the processor for the entry of a pawn key ahead of the evaluation that reads it.
inline void PrefetchPawnHash(std::uint32_t key) { __builtin_prefetch(pawnHashTable + (key & pawnHashMask)); }

// Pawn-structure score of the board's pawns (key from PlyState row ply), White's view.
TaperedScore EvaluatePawns(int ply);

// Adds the terms of the passed pawns marked in the passed-file bytes to mgScore and egScore.
void EvaluatePassedPawns(Side side, int ply);

// The rule of the square: can the king on kingSquare reach the pawn's promotion square in time,
// side being the side to move. The double step is not counted.
bool KingCatchesWhitePawn(Side side, Square pawnSquare, Square kingSquare);
bool KingCatchesBlackPawn(Side side, Square pawnSquare, Square kingSquare);

// The pawn's stop square is occupied, or stepping onto it loses material.
bool PawnPushUnsafe(Square pawnSquare, Side pawnSide);
