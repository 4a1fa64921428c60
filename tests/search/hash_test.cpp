#include "search/hash.h"

#include "board/bitboards.h"
#include "board/platform.h"
#include "helpers.h"
#include "movegen/make.h"

TEST(Keys, WhatTheKeyHolds) {
    InitEngineOnce();
    LoadPosition("4k3/8/8/8/8/8/8/4K3 w - -");
    EXPECT_EQ(plyState[1].hashKey, PieceKeys[10][4] ^ PieceKeys[11][60]);
    EXPECT_EQ(plyState[1].pawnKey, 0u);
    LoadPosition("4k3/8/8/8/8/8/8/4K3 b - -");
    EXPECT_EQ(plyState[1].hashKey, PieceKeys[10][4] ^ PieceKeys[11][60] ^ SideKey);
    LoadPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    const std::uint64_t withRights = plyState[1].hashKey;
    LoadPosition("r3k2r/8/8/8/8/8/8/R3K2R w - -");
    EXPECT_EQ(plyState[1].hashKey, withRights);
    LoadPosition("4k3/3p4/8/8/8/8/4P3/4K3 w - -");
    EXPECT_EQ(plyState[1].pawnKey, PawnKeysWhite[12] ^ PawnKeysBlack[51]);
}

TEST(Keys, KeyTablesFollowTheSeed) {
    InitEngineOnce();
    const std::uint64_t first = PieceKeys[0][0], side = SideKey;
    SeedRandom(1);
    InitKeys();
    EXPECT_NE(PieceKeys[0][0], first);
    SeedRandom(20261215);
    InitKeys();
    EXPECT_EQ(PieceKeys[0][0], first);
    EXPECT_EQ(SideKey, side);
}

TEST(Keys, NullMoveDropsTheEnPassantTerm) {
    InitEngineOnce();
    LoadPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
    MakeNullMove(1);
    EXPECT_EQ(plyState[2].epSquare, 0);
    EXPECT_EQ(plyState[2].hashKey, ComputeHashKey(Black, 0));
    EXPECT_EQ(fiftyCount[1], fiftyCount[0] + 1);
}
