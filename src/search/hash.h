// Position keys and the transposition tables.
#pragma once

#include "board/params.h"
#include "board/score.h"

// Fills the key tables (board/params.h) from the pseudo-random generator, which must be seeded first.
void InitKeys();

// Key of the men on the board, with the given side to move and en-passant square (0 = none).
std::uint64_t ComputeHashKey(Side side, Square epSquare);
std::uint32_t ComputePawnKey();

// The transposition tables: one per side to move, buckets of four 16-byte entries.
struct HashEntry {
    std::uint32_t keyLow;
    std::uint32_t keyHigh;
    Move move;            // best or refuting move; 0 = none
    std::uint16_t score;  // score + MateScore
    std::uint16_t info;   // age in bits 0-6, depth 7-12, bound 13-14, MateThreatBit 15
};
inline constexpr int MateThreatBit = 0x8000;

struct alignas(64) HashBucket {
    HashEntry slot[4];
};

static_assert(sizeof(HashEntry) == 16 && sizeof(HashBucket) == 64);

// The buckets of each of the two tables when both together take a megabyte.
inline constexpr std::uint32_t HashBucketsPerMegabyte = (1 << 20) / (2 * sizeof(HashBucket));

inline constexpr int BoundExact = 0;
inline constexpr int BoundUpper = 1;  // every move failed low: the score is at most this
inline constexpr int BoundLower = 2;  // a move failed high: the score is at least this
inline constexpr int MaxHashAge = 100;
inline constexpr int MaxHashDepth = 63;
inline constexpr std::uint32_t StartHashBuckets = 262144;
// The most buckets any request gets, 1 GB a table: a mistyped size must not ask for more memory than a
// machine has.
inline constexpr std::uint32_t MaxHashBuckets = std::uint32_t{1} << 24;

extern HashBucket* TransTableWhite;
extern HashBucket* TransTableBlack;
extern std::uint32_t hashBuckets, hashMask;
extern int hashAge;

// Allocates both tables anew, empty, with the largest power of two of buckets not above the count
// (at least one, at most MaxHashBuckets); a failed allocation halves the count until it succeeds.
void AllocateHash(std::uint32_t buckets);

// The score stored for the position at ply when its entry is at least depth deep, else NoScore.
// Sets hashMove (and hashBound for a usable score) of the ply's row; may set mateThreat and clear allowNull.
int ProbeHash(Side side, int depth, int ply, int beta, bool& mateThreat, bool& allowNull);

// Depths above MaxHashDepth are stored as MaxHashDepth, which keeps them usable at every depth it covers.
void StoreHash(Side side, int depth, int ply, int bound, int score, Move move, bool mateThreat);

// Asks the processor for the bucket of the position with this key and side to move, well before the probe:
// the tables are far larger than the caches, so the bucket is rarely there already.
inline void PrefetchHash(Side side, std::uint64_t key) {
    __builtin_prefetch((side == White ? TransTableWhite : TransTableBlack) +
                       (static_cast<std::uint32_t>(key) & hashMask));
}

// Empties both tables and the pawn hash.
void ClearHash();

// Stores the root line of the last iteration, from ply on, as the hash moves of its positions.
void StorePV(Side side, int ply);
