// Position keys and the transposition tables.
#include "search/hash.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "board/bitboards.h"
#include "board/fuzzcaps.h"
#include "board/init.h"
#include "board/platform.h"
#include "eval/pawnev.h"
#include "movegen/make.h"
#include "search/history.h"
#include "search/pv.h"

// Builds random keys that identify positions and keeps search results in two tables, one per side
// to move, found by those keys. InitKeys must run before a key is computed, since a key is the XOR
// of entries in the tables it fills. ProbeHash and StoreHash take the key from the ply's row, not
// from the board, so the row must be filled first. The low key bits choose a bucket and its four
// entries are compared with the whole key. StorePV walks the board along the last root line and
// feeds its moves back through StoreHash.
static std::uint32_t Random16() { return static_cast<std::uint32_t>(RandomBelow(65536)); }

// Each draw has its own initializer, which fixes the order of the generator calls. No half can
// overflow: 65535 * 65536 + 65535 is the largest 32-bit value.
static std::uint64_t Random64() {
    const std::uint32_t d1 = Random16(), d2 = Random16(), d3 = Random16(), d4 = Random16();
    const std::uint64_t high = d1 * 65536u + d4, low = d3 * 65536u + d2;
    return high << 32 | low;
}

static std::uint32_t Random32() {
    // Drawn in its own statement because the operands of + have no fixed evaluation order; this
    // draw must be the high half.
    const std::uint32_t a = Random16();
    return a * 65536u + Random16();
}

// The order of the draws is part of the result: changing it gives other keys for the same seed.
void InitKeys() {
    for (int s = 0; s < 64; s++) {
        for (auto& kind : PieceKeys) kind[s] = Random64();
        EpKeys[s] = Random64();
        PawnKeysWhite[s] = Random32();
        PawnKeysBlack[s] = Random32();
    }
    SideKey = Random64();
}

// An occupied square that no piece set holds: the board is inconsistent.
static void ReportBoardError() {
    std::fputs("Error in BitBoards!\n", stdout);
    std::fflush(stdout);
}

std::uint64_t ComputeHashKey(Side side, Square epSquare) {
    std::uint64_t key = 0;
    for (Bitboard set = Occupied; set; set &= SquareClear[LowestBit(set)]) {
        const Square s = LowestBit(set);
        const int piece = PieceOn(s);
        // An empty square is reported and left out of the key; the computation goes on with the
        // other men.
        if (piece == 0) ReportBoardError();
        else key ^= PieceKeys[KindIndex(piece)][s];
    }
    if (epSquare != 0) key ^= EpKeys[epSquare];
    if (side == Black) key ^= SideKey;
    return key;
}

// Covers pawns alone, so positions with the same pawns share a key whatever the other men or the
// side to move.
std::uint32_t ComputePawnKey() {
    std::uint32_t key = 0;
    for (Bitboard set = WhitePawns | BlackPawns; set; set &= SquareClear[LowestBit(set)]) {
        const Square s = LowestBit(set);
        const int piece = PieceOn(s);
        if (piece == PawnType) key ^= PawnKeysWhite[s];
        else if (piece == -PawnType) key ^= PawnKeysBlack[s];
        else if (piece == 0) ReportBoardError();
    }
    return key;
}

// Until the first allocation each table is one built-in bucket, so an index is always inside it.
static HashBucket firstWhite, firstBlack;

HashBucket* TransTableWhite = &firstWhite;
HashBucket* TransTableBlack = &firstBlack;
std::uint32_t hashBuckets = 1, hashMask = 0;
// PackInfo ORs this in unmasked, so it must stay within the seven age bits.
int hashAge;

static TableStore whiteStore, blackStore;
// Whether anything was stored since the tables were allocated or emptied.
static bool hashWritten;

static constexpr int AgeBits = 0x7F;
static constexpr int DepthShift = 7;
static constexpr int BoundShift = 13;
// Below this many piece units a side is in the endgame, where the newest result always wins its slot.
static constexpr int EndgameUnits = 15;

void AllocateHash(std::uint32_t buckets) {
    buckets = FuzzCapHashBuckets(buckets);
    HashBucket *white = nullptr, *black = nullptr;
    // Succeeds only when both tables were obtained, so they always have the same size and can
    // share one mask.
    const auto allocate = [&](std::uint64_t count) {
        white = static_cast<HashBucket*>(ZeroedTable(whiteStore, count, sizeof(HashBucket), alignof(HashBucket)));
        black = static_cast<HashBucket*>(ZeroedTable(blackStore, count, sizeof(HashBucket), alignof(HashBucket)));
        return white && black;
    };
    // The old tables are given up before the new ones are requested, so both generations need not
    // fit in memory together.
    whiteStore.reset();
    blackStore.reset();
    const auto count = static_cast<std::uint32_t>(AllocateHalving(buckets, MaxHashBuckets, allocate));
    // A single bucket is served by the built-in pair, which may still hold earlier entries and so
    // is emptied here.
    if (count == 1) {
        whiteStore.reset();
        blackStore.reset();
        firstWhite = firstBlack = HashBucket{};
    }
    TransTableWhite = count > 1 ? white : &firstWhite;
    TransTableBlack = count > 1 ? black : &firstBlack;
    hashWritten = false;
    hashBuckets = count;
    // Works as a mask because the count is a power of two: 262144 buckets give 0x3FFFF.
    hashMask = count - 1;
}

static HashBucket& BucketOf(Side side, std::uint64_t key) {
    HashBucket* table = side == White ? TransTableWhite : TransTableBlack;
    return table[static_cast<std::uint32_t>(key) & hashMask];
}

static bool SameKey(const HashEntry& entry, std::uint64_t key) {
    return entry.keyLow == static_cast<std::uint32_t>(key) && entry.keyHigh == static_cast<std::uint32_t>(key >> 32);
}

static int DepthOf(const HashEntry& entry) { return (entry.info >> DepthShift) & MaxHashDepth; }
static int BoundOf(const HashEntry& entry) { return (entry.info >> BoundShift) & 3; }

// On a miss the row's hashMove and hashBound keep their old contents, and the result is NoScore.
int ProbeHash(Side side, int depth, int ply, int beta, bool& mateThreat, bool& allowNull) {
    PlyState& row = plyState[ply];
    const HashBucket& bucket = BucketOf(side, row.hashKey);
    int result = NoScore;
    for (const HashEntry& entry : bucket.slot) {
        if (!SameKey(entry, row.hashKey)) continue;
        const int score = entry.score - MateScore;
        // Taken even from an entry too shallow for its score to count, since the move still helps
        // the ordering.
        row.hashMove = entry.move;
        if (entry.info & MateThreatBit) mateThreat = true;
        // An upper bound below beta says a null move would not fail high here either.
        if (BoundOf(entry) == BoundUpper && score < beta) allowNull = false;
        if (DepthOf(entry) >= depth) {
            row.hashBound = BoundOf(entry);
            result = score;
        }
    }
    return result;
}

static std::uint16_t PackInfo(int depth, int bound, bool mateThreat) {
    // Age 5, depth 10, a lower bound and no threat give 5 + 1280 + 16384 = 17669.
    const int info = hashAge | std::clamp(depth, 0, MaxHashDepth) << DepthShift | bound << BoundShift |
                     (mateThreat ? MateThreatBit : 0);
    return static_cast<std::uint16_t>(info);
}

// Older slots first (ages wrap after MaxHashAge), then shallower ones.
static int ReplacementValue(const HashEntry& entry) {
    const int age = entry.info & AgeBits;
    // With hashAge 2, an entry of age 99 counts as 2 - 99 + 100 = 3 steps old.
    const int older = hashAge - age + (age > hashAge ? MaxHashAge : 0);
    // One step of age outweighs any depth, which is at most 63: a slot one step old at depth 63
    // scores 193, a current one at depth 0 scores 0.
    return older * 256 - DepthOf(entry);
}

void StoreHash(Side side, int depth, int ply, int bound, int score, Move move, bool mateThreat) {
    hashWritten = true;
    const PlyState& row = plyState[ply];
    const bool endgame = row.pieceUnits[White] < EndgameUnits && row.pieceUnits[Black] < EndgameUnits;
    // The offset makes the clamped score non-negative for the unsigned field; ProbeHash subtracts
    // it again.
    const std::uint16_t stored = static_cast<std::uint16_t>(std::clamp(score, -MateScore, MateScore) + MateScore);
    HashBucket& bucket = BucketOf(side, row.hashKey);
    HashEntry* victim = &bucket.slot[0];
    int victimValue = INT_MIN;
    for (HashEntry& entry : bucket.slot) {
        // A matching key ends the scan by reusing its slot, so a position never fills two slots of
        // a bucket.
        if (SameKey(entry, row.hashKey)) {
            if (entry.move == 0) entry.move = move;
            if (DepthOf(entry) <= depth || endgame) {
                entry.move = move;
                entry.score = stored;
                entry.info = PackInfo(depth, bound, mateThreat);
            } else {
                // The deeper result stays and only its age is renewed, so that it is not replaced
                // as an old one.
                entry.info = static_cast<std::uint16_t>((entry.info & ~AgeBits) | hashAge);
            }
            return;
        }
        const int value = ReplacementValue(entry);
        if (value > victimValue) {
            victimValue = value;
            victim = &entry;
        }
    }
    victim->keyLow = static_cast<std::uint32_t>(row.hashKey);
    victim->keyHigh = static_cast<std::uint32_t>(row.hashKey >> 32);
    victim->move = move;
    victim->score = stored;
    victim->info = PackInfo(depth, bound, mateThreat);
}

void ClearHash() {
    if (hashWritten) {
        // An empty bucket is all zero bits: the library's clear is several times the speed of a loop.
        std::memset(static_cast<void*>(TransTableWhite), 0, hashBuckets * sizeof(HashBucket));
        std::memset(static_cast<void*>(TransTableBlack), 0, hashBuckets * sizeof(HashBucket));
        hashWritten = false;
    }
    // Outside the test because hashWritten tracks only the transposition tables.
    ClearPawnHash();
}

void StorePV(Side side, int ply) {
    if (ply > pvEnd[1] || ply >= PlyRows - 2) return;
    const Move move = pvTable[1][ply];
    if (move == 0 || !IsValidMove(side, move, ply)) return;
    if (MakeMove(side, move, ply)) {
        StorePV(1 - side, ply + 1);
        // Stored after the recursion, which is possible because the key comes from row ply. At
        // depth 0, a deeper entry outside the endgame keeps its result, and its move if it has
        // one.
        StoreHash(side, 0, ply, BoundExact, 0, move, false);
    }
    // Runs also when MakeMove returned false: the move has to be taken back in both cases.
    UnmakeMove(side, move);
}
