/*
 * Tests the bit primitives and square lookups on the board of a fresh engine, whose 32 men the
 * expected values rely on.
 */
#include "board/bitboards.h"

#include "helpers.h"

struct Bitboards : FreshEngine {};

TEST_F(Bitboards, PrimitivesOnEdgeSquares) {
    EXPECT_EQ(PopCount(Occupied), 32);
    EXPECT_EQ(PopCount(0), 0);
    EXPECT_EQ(LowestBit(Bitboard{1} << 63), 63);
    EXPECT_EQ(HighestBit(1), 0);
    EXPECT_EQ(LowestBit(Bitboard{1} << 63 | 1), 0);
    EXPECT_EQ(HighestBit(Bitboard{1} << 63 | 1), 63);
    Bitboard set = 5;
    // Square 64 must leave the set unchanged; a bare shift by 64 would be undefined for a 64-bit
    // value.
    SetBit(set, 64);
    EXPECT_EQ(set, 5u);
    SetBit(set, 1);
    EXPECT_EQ(set, 7u);
}

TEST_F(Bitboards, PieceOnAndSquareNames) {
    EXPECT_EQ(PieceOn(4), 6);
    EXPECT_EQ(PieceOn(60), -6);
    EXPECT_EQ(PieceOn(27), 0);
    EXPECT_EQ(PieceOn(57), -2);
    EXPECT_EQ(PieceOn(3), 5);
    EXPECT_EQ(SquareFromName("e4"), 28);
    EXPECT_EQ(SquareFromName("h8"), 63);
    for (const char* bad : {"E4", "e9", "", "e", "e44"}) EXPECT_EQ(SquareFromName(bad), NoSquare) << bad;
}
