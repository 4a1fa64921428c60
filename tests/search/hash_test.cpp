/*
 * Checks the position keys and the two transposition tables, one per side, that are indexed by
 * them. The key tests load real positions and compare the key in row 1 of plyState with its parts.
 * Most table tests skip the board: they write a made-up key into a ply's row, store, and probe
 * through the same row, which also receives the move and bound found. The tables, the key arrays
 * and plyState are globals, so each table test allocates its own tables before it stores.
 */
#include "search/hash.h"

#include "board/bitboards.h"
#include "board/platform.h"
#include "control/engine.h"
#include "helpers.h"
#include "movegen/make.h"
#include "search/pv.h"
#include "searchtest.h"

struct Keys : FreshEngine {};

TEST_F(Keys, WhatTheKeyHolds) {
    LoadPosition("4k3/8/8/8/8/8/8/4K3 w - -");
    // King entries sit at index 10 for White and 11 for Black, and squares count from a1 = 0, so
    // e1 is 4 and e8 is 60. With White to move nothing else enters the key; SideKey is added for
    // Black only.
    EXPECT_EQ(plyState[1].hashKey, PieceKeys[10][4] ^ PieceKeys[11][60]);
    EXPECT_EQ(plyState[1].pawnKey, 0u);
    LoadPosition("4k3/8/8/8/8/8/8/4K3 b - -");
    EXPECT_EQ(plyState[1].hashKey, PieceKeys[10][4] ^ PieceKeys[11][60] ^ SideKey);
    LoadPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    const std::uint64_t withRights = plyState[1].hashKey;
    LoadPosition("r3k2r/8/8/8/8/8/8/R3K2R w - -");
    // Castling rights are not part of the key, so positions differing only in them share table
    // entries, and a stored castling move may not be allowed where it is found.
    EXPECT_EQ(plyState[1].hashKey, withRights);
    LoadPosition("4k3/3p4/8/8/8/8/4P3/4K3 w - -");
    EXPECT_EQ(plyState[1].pawnKey, PawnKeysWhite[12] ^ PawnKeysBlack[51]);
}

TEST_F(Keys, KeyTablesFollowTheSeed) {
    const std::uint64_t first = PieceKeys[0][0], side = SideKey;
    SeedRandom(1);
    InitKeys();
    EXPECT_NE(PieceKeys[0][0], first);
    // Going back to FixedSeed must rebuild the same keys, and it also leaves the global tables as
    // they were before this test.
    SeedRandom(FixedSeed);
    InitKeys();
    EXPECT_EQ(PieceKeys[0][0], first);
    EXPECT_EQ(SideKey, side);
}

TEST_F(Keys, NullMoveDropsTheEnPassantTerm) {
    LoadPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
    MakeNullMove(1);
    EXPECT_EQ(plyState[2].epSquare, 0);
    // The key after the null move must equal one computed from scratch for Black without an
    // en-passant square, so both the side term and the d6 term have to change.
    EXPECT_EQ(plyState[2].hashKey, ComputeHashKey(Black, 0));
    EXPECT_EQ(fiftyCount[1], fiftyCount[0] + 1);
}

// Table entries for made-up keys: the probes and stores read the key and piece units of a ply's row.
static void SetRow(int ply, std::uint64_t key, int units = 30) {
    plyState[ply].hashKey = key;
    plyState[ply].pieceUnits[White] = plyState[ply].pieceUnits[Black] = units;
    // Clearing the move and bound keeps a result left by an earlier probe from passing for a new
    // one.
    plyState[ply].hashMove = 0;
    plyState[ply].hashBound = -1;
}

static void PrepareTable() { AllocateHash(1024); }

struct TransTable : FreshEngine {};

TEST_F(TransTable, AllocationGivesPowersOfTwoAndEmptyTables) {
    AllocateHash(1000);
    // Sizes round down to a power of two, 1000 to 512, so that the mask can pick a bucket; zero
    // still gives one bucket.
    EXPECT_EQ(hashBuckets, 512u);
    EXPECT_EQ(hashMask, 511u);
    AllocateHash(0);
    EXPECT_EQ(hashBuckets, 1u);
    EXPECT_EQ(hashMask, 0u);
    SetRow(3, 0x1234567800000005ull);
    StoreHash(White, 4, 3, BoundExact, 10, 77, false);
    AllocateHash(131072);
    EXPECT_EQ(hashBuckets, 131072u);
    bool mateThreat = false, allowNull = true;
    // Depth 1 is below the stored depth 4, so a surviving entry would have answered with 10.
    EXPECT_EQ(ProbeHash(White, 1, 3, 0, mateThreat, allowNull), NoScore);
    EXPECT_EQ(plyState[3].hashMove, 0u);
}

TEST_F(TransTable, ProbeReportsMoveBoundAndThreats) {
    PrepareTable();
    const std::uint64_t key = 0xABCDEF0100000042ull;
    SetRow(3, key);
    StoreHash(Black, 6, 3, BoundUpper, -150, 99, true);
    bool mateThreat = false, allowNull = true;

    // The entry is too shallow for its score, but its move, threat and bound still count.
    SetRow(3, key);
    // An upper bound of -150 lies below the beta of -100, so a null move could not be expected to
    // fail high and allowNull is cleared, although depth 6 is too shallow for the score.
    EXPECT_EQ(ProbeHash(Black, 7, 3, -100, mateThreat, allowNull), NoScore);
    EXPECT_EQ(plyState[3].hashMove, 99u);
    EXPECT_TRUE(mateThreat);
    EXPECT_FALSE(allowNull);
    EXPECT_EQ(plyState[3].hashBound, -1);

    // The first probe cleared the flag, so it is set again to show that this one leaves it alone.
    allowNull = true;
    SetRow(3, key);
    EXPECT_EQ(ProbeHash(Black, 6, 3, -200, mateThreat, allowNull), -150);
    EXPECT_EQ(plyState[3].hashBound, BoundUpper);
    EXPECT_TRUE(allowNull);  // the bound is not below beta

    // The other side's table and a key differing in its high half hold nothing.
    SetRow(3, key);
    EXPECT_EQ(ProbeHash(White, 1, 3, 0, mateThreat, allowNull), NoScore);
    // Bit 40 lies in the high half, so the bucket stays the same and only the comparison of the
    // high half can reject the entry.
    SetRow(3, key ^ (1ull << 40));
    EXPECT_EQ(ProbeHash(Black, 1, 3, 0, mateThreat, allowNull), NoScore);
    EXPECT_EQ(plyState[3].hashMove, 0u);
}

TEST_F(TransTable, ScoresComeBackAsStored) {
    PrepareTable();
    struct Case {
        int depth;
        int score;
        int storedDepth;
        int probedScore;
    };
    const Case cases[] = {
        {5, 32699, 5, 32699},   {5, -32698, 5, -32698},
        {5, 0, 5, 0},           {70, 12, 63, 12},  // deeper than the depth field: kept as 63
        {3, -32701, 3, -32700},                    // outside the score range: clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Steps of 1024 leave the bucket at 256 under the mask of 1023, while different depths
        // still get different keys.
        SetRow(20, 0x5555000000000100ull + static_cast<std::uint64_t>(c.depth) * 1024);
        StoreHash(White, c.depth, 20, BoundExact, c.score, 5, false);
        bool mateThreat = false, allowNull = true;
        EXPECT_EQ(ProbeHash(White, c.storedDepth, 20, 0, mateThreat, allowNull), c.probedScore);
        // One ply deeper must fail, which pins the stored depth exactly: 70 is kept as 63, so a
        // probe at 64 finds no score.
        EXPECT_EQ(ProbeHash(White, c.storedDepth + 1, 20, 0, mateThreat, allowNull), NoScore);
    }
}

TEST_F(TransTable, SameKeyShallowerStoreKeepsTheDeeperResultOutsideEndgames) {
    PrepareTable();
    const std::uint64_t key = 0x1111222233334444ull;
    bool mateThreat = false, allowNull = true;
    SetRow(5, key);
    StoreHash(White, 8, 5, BoundLower, 300, 0, false);
    StoreHash(White, 2, 5, BoundExact, 10, 44, false);
    // The later store at depth 2 must not displace the bound from depth 8; it only supplies move
    // 44.
    EXPECT_EQ(ProbeHash(White, 8, 5, 0, mateThreat, allowNull), 300);
    EXPECT_EQ(plyState[5].hashMove, 44u);  // the move the entry lacked is filled in
    EXPECT_EQ(plyState[5].hashBound, BoundLower);

    SetRow(5, key, 14);  // both sides below 15 units: the newest result wins
    StoreHash(White, 2, 5, BoundExact, 10, 45, false);
    EXPECT_EQ(ProbeHash(White, 8, 5, 0, mateThreat, allowNull), NoScore);
    EXPECT_EQ(ProbeHash(White, 2, 5, 0, mateThreat, allowNull), 10);
    EXPECT_EQ(plyState[5].hashMove, 45u);
}

// Four slots of one bucket with other keys: the oldest goes first, then the shallowest, then the lowest slot.
TEST_F(TransTable, ReplacementTakesTheOldestThenShallowestSlot) {
    struct Slot {
        int age;
        int depth;
    };
    struct Case {
        Slot slots[4];
        int now;
        int replaced;
    };
    const Case cases[] = {
        {{{3, 9}, {1, 9}, {2, 1}, {3, 1}}, 3, 1},
        {{{2, 5}, {2, 3}, {2, 3}, {2, 7}}, 2, 1},
        {{{2, 4}, {2, 4}, {2, 4}, {2, 4}}, 2, 0},
        {{{100, 4}, {99, 4}, {100, 2}, {100, 6}}, 0, 1},  // age 100 seen at 0 is one step old
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replaced);
        PrepareTable();
        for (int i = 0; i < 4; i++) {
            // The age takes the low seven bits and the depth starts above them: age 3 with depth 9
            // gives 3 + 1152 = 1155.
            const int info = c.slots[i].age | c.slots[i].depth << 7;
            TransTableWhite[7].slot[i] = {7, static_cast<std::uint32_t>(i + 1), 0, MateScore,
                                          static_cast<std::uint16_t>(info)};
        }
        hashAge = c.now;
        // The low half 7 leads to the prepared bucket, and the high half 9 matches none of the
        // slots' 1 to 4, so the store has to evict one.
        SetRow(6, (9ull << 32) | 7);
        StoreHash(White, 1, 6, BoundExact, 0, 0, false);
        for (int i = 0; i < 4; i++) {
            bool mateThreat = false, allowNull = true;
            SetRow(6, (static_cast<std::uint64_t>(i + 1) << 32) | 7);
            // Depth 0 accepts an entry of any depth, so NoScore means the slot was overwritten. In
            // the first case slot 1 goes for its age despite depth 9, while the shallower slot 2
            // stays.
            EXPECT_EQ(ProbeHash(White, 0, 6, 0, mateThreat, allowNull) == NoScore, i == c.replaced) << i;
        }
    }
}

TEST_F(TransTable, ClearEmptiesBothTables) {
    PrepareTable();
    SetRow(3, 0x77ull << 20);
    StoreHash(White, 3, 3, BoundExact, 1, 2, false);
    StoreHash(Black, 3, 3, BoundExact, 1, 2, false);
    ClearHash();
    bool mateThreat = false, allowNull = true;
    // A depth 0 probe would accept the entries stored at depth 3, so NoScore on both sides shows
    // that both tables were emptied.
    EXPECT_EQ(ProbeHash(White, 0, 3, 0, mateThreat, allowNull), NoScore);
    EXPECT_EQ(ProbeHash(Black, 0, 3, 0, mateThreat, allowNull), NoScore);
    EXPECT_EQ(plyState[3].hashMove, 0u);
}

TEST_F(TransTable, StorePVGivesTheRootLineAsHashMoves) {
    AllocateHash(1024);
    LoadPosition(StartPosition);
    const std::vector<Move> line = SetRootLine({"e2e4", "e7e5"});
    const Move e4 = line[0], e5 = line[1];
    pvTable[1][3] = e4;  // not playable there: the walk stops
    pvEnd[1] = 3;
    const BoardSnapshot before = BoardSnapshot::Take();
    StorePV(White, 1);
    // StorePV has to play the line to reach each position's key, so it must take back every move
    // it made, also when it stops early at the unplayable third one.
    EXPECT_EQ(BoardSnapshot::Take(), before);
    bool mateThreat = false, allowNull = true;
    EXPECT_EQ(ProbeHash(White, 1, 1, 0, mateThreat, allowNull), NoScore);  // depth 0: a move only
    EXPECT_EQ(plyState[1].hashMove, e4);
    // Making e2e4 fills row 2 with the key after the move, under which the reply was stored in
    // Black's table.
    MakeMove(White, e4, 1);
    EXPECT_EQ(ProbeHash(Black, 0, 2, 0, mateThreat, allowNull), 0);
    EXPECT_EQ(plyState[2].hashMove, e5);
    UnmakeMove(White, e4);
}
