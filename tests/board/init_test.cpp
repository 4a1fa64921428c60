/*
 * Checks the precomputed board tables against values found another way. Slider lookups are
 * compared with a plain walk over the board for every square and line pattern, with the global
 * occupancies replaced for the moment of the lookup. The remaining tests pin the layout of the
 * rotated boards, the edge cases of short lines, and the masks, codes and king-pair numbers by
 * hand-worked squares.
 */
#include "board/init.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/bitboards.h"
#include "helpers.h"

// The set of the one square named.
static Bitboard Bit(const char* name) { return SquareBit[SquareFromName(name)]; }

// The squares a slider on s reaches by walking each step until the first occupied square.
static Bitboard WalkAttacks(int s, Bitboard occupied, std::initializer_list<std::pair<int, int>> steps) {
    Bitboard attacks = 0;
    for (auto [df, dr] : steps) {
        // The walk begins one step away from s, so a man on s itself has no influence.
        int f = s % 8 + df, r = s / 8 + dr;
        for (; f >= 0 && f < 8 && r >= 0 && r < 8; f += df, r += dr) {
            attacks |= Bitboard{1} << (8 * r + f);
            // The square is added before this test, so the first man met belongs to the attacks
            // and those behind it do not.
            if (occupied & (Bitboard{1} << (8 * r + f))) break;
        }
    }
    return attacks;
}

namespace {

// The board's four occupancies set to the men of one line, for the lookups to read.
struct LineOccupancy {
    // These initializers run before the constructor's body, so they hold the old occupancies when
    // the body overwrites them.
    Bitboard saved[4] = {Occupied, OccupiedRot90, OccupiedRotA1H8, OccupiedRotA8H1};
    LineOccupancy(Bitboard normal, Bitboard rot90, Bitboard rotA1H8, Bitboard rotA8H1) {
        Occupied = normal, OccupiedRot90 = rot90, OccupiedRotA1H8 = rotA1H8, OccupiedRotA8H1 = rotA8H1;
    }
    // Also runs when a failed ASSERT leaves the test early, so the engine's board is put back in
    // either case.
    ~LineOccupancy() {
        Occupied = saved[0], OccupiedRot90 = saved[1], OccupiedRotA1H8 = saved[2], OccupiedRotA8H1 = saved[3];
    }
};

}  // namespace

struct Tables : FreshEngine {};

TEST_F(Tables, SliderLookupsAgreeWithAWalkOnEveryLineOccupancy) {
    for (int s = 0; s < 64; s++)
        for (int k = 0; k < 256; k++) {
            // Bit i of k puts a man on the i-th square of each line through s. For s = 27 (d4) and
            // k = 18, bits 1 and 4, the men stand on b4 and e4 of the rank and on d2 and d5 of the
            // file; the rank walk then gives b4, c4 and e4.
            Bitboard rank = 0, file = 0, diagA1H8 = 0, diagA8H1 = 0, rot90 = 0, rotA1H8 = 0, rotA8H1 = 0;
            for (int i = 0; i < 8; i++) {
                if (!(k & (1 << i))) continue;
                rank |= SquareBit[8 * RankIndex[s] + i];
                file |= SquareBit[8 * i + FileIndex[s]];
                rot90 |= SquareBitRot90[8 * i + FileIndex[s]];
                // Bits past the end of a shorter diagonal are dropped; they would otherwise fall
                // into the next diagonal of the rotated layout.
                if (i < DiagA1H8Length[s]) {
                    const int t = RotA1H8Map[DiagA1H8Shift[s] + i];
                    diagA1H8 |= SquareBit[t];
                    rotA1H8 |= SquareBitRotA1H8[t];
                }
                if (i < DiagA8H1Length[s]) {
                    const int t = RotA8H1Map[DiagA8H1Shift[s] + i];
                    diagA8H1 |= SquareBit[t];
                    rotA8H1 |= SquareBitRotA8H1[t];
                }
            }
            // Every man of the line is on the board, ends included, the square itself too.
            const LineOccupancy board(rank, rot90, rotA1H8, rotA8H1);
            // The lookups take only the square and read the occupancies from the globals, which is
            // why the board must be replaced first.
            ASSERT_EQ(GetRankAttacks(s), WalkAttacks(s, rank, {{1, 0}, {-1, 0}})) << s << " " << k;
            ASSERT_EQ(GetFileAttacks(s), WalkAttacks(s, file, {{0, 1}, {0, -1}})) << s << " " << k;
            ASSERT_EQ(GetDiagA1H8Attacks(s), WalkAttacks(s, diagA1H8, {{1, 1}, {-1, -1}})) << s << " " << k;
            ASSERT_EQ(GetDiagA8H1Attacks(s), WalkAttacks(s, diagA8H1, {{1, -1}, {-1, 1}})) << s << " " << k;
        }
}

TEST_F(Tables, RotatedLayouts) {
    EXPECT_EQ(RotA1H8Map[0], 56);  // a8 alone first
    EXPECT_EQ(RotA1H8Map[63], 7);  // h1 alone last
    EXPECT_EQ(RotA8H1Map[0], 63);  // h8 first
    EXPECT_EQ(RotA8H1Map[63], 0);  // a1 last
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(RotA1H8Map[28 + i], 9 * i);       // a1..h8 at bits 28-35
        EXPECT_EQ(RotA8H1Map[28 + i], 56 - 7 * i);  // a8..h1 at bits 28-35
        // File and rank change places: d3, square 19, goes to bit 8 * 3 + 2 = 26.
        EXPECT_EQ(SquareBitRot90[8 * i + 3], Bitboard{1} << (8 * 3 + i));
    }
    // Where each diagonal starts: the running sum of the lengths 1, 2, 3 up to 8 and down again,
    // so the eight-square one starts at 28 and the next at 36.
    const int shifts[15] = {0, 1, 3, 6, 10, 15, 21, 28, 36, 43, 49, 54, 58, 61, 63};
    for (int d = 0; d < 15; d++) EXPECT_EQ(DiagA1H8Shift[RotA1H8Map[shifts[d]]], shifts[d]);
}

TEST_F(Tables, EdgeCasesOfTheLineTables) {
    // A rook on a1 with a man on b1 sees b1 only, whatever stands further along the rank.
    for (int code = 1; code < InnerLineCodes; code += 2) EXPECT_EQ(RankAttacks[0][code], Bit("b1"));
    EXPECT_EQ(RankAttacks[0][0], RankMask[1] & ~Bit("a1"));
    // The a1-h8 diagonal through h1 is h1 alone: nothing to attack.
    EXPECT_EQ(DiagA1H8Attacks[7][0], 0u);
    // A diagonal of fewer than eight squares is read with six bits all the same: its entries ignore the bits
    // beyond its inner squares.
    for (int s = 0; s < 64; s++)
        for (int code = 0; code < InnerLineCodes; code++) {
            // Keeps the bits of the inner squares: a diagonal of seven has five, mask 31. The
            // floor of 0 is for a diagonal of one square, where the length less 2 is negative and
            // no valid shift.
            const int a1h8 = code & ((1 << std::max(DiagA1H8Length[s] - 2, 0)) - 1);
            const int a8h1 = code & ((1 << std::max(DiagA8H1Length[s] - 2, 0)) - 1);
            EXPECT_EQ(DiagA1H8Attacks[s][code], DiagA1H8Attacks[s][a1h8]);
            EXPECT_EQ(DiagA8H1Attacks[s][code], DiagA8H1Attacks[s][a8h1]);
        }
    // The diagonal of h1 starts at bit 63, and 64 would be no valid shift for a 64-bit set.
    EXPECT_EQ(DiagA1H8InnerShift[7], 63);
    Bitboard b2g7 = 0;
    for (int i = 1; i < 7; i++) b2g7 |= SquareBit[9 * i];
    // Both ends are left out, and squares that share no line, such as a1 and b3 below, give an
    // empty set and direction 0.
    EXPECT_EQ(Between[0][63], b2g7);
    EXPECT_EQ(Between[0][17], 0u);
    EXPECT_EQ(Direction[0][17], 0);
    // Directions are mailbox steps, 1 for a rank up and 10 for a file to the right: a8 to h1 is 10
    // - 1 = 9.
    EXPECT_EQ(Direction[4][28], 1);
    EXPECT_EQ(Direction[28][24], -10);
    EXPECT_EQ(Direction[56][7], 9);
    EXPECT_EQ(Direction[7][56], -9);
    EXPECT_EQ(Direction[0][63], 11);
    EXPECT_EQ(Between[4][5], 0u);
    EXPECT_EQ(Between[4][4], 0u);
    EXPECT_EQ(Distance[0][63], 7);
    EXPECT_EQ(Distance[27][9], 2);
    // Distance counts king moves, the larger of the file and rank gaps: d4 to e8 is 1 and 4, so 4.
    EXPECT_EQ(Distance[27][60], 4);
}

TEST_F(Tables, PieceAndPawnMasks) {
    EXPECT_EQ(KnightAttacks[0], Bit("b3") | Bit("c2"));
    EXPECT_EQ(PopCount(KingAttacks[27]), 8);
    EXPECT_EQ(BlackPawnAttackers[SquareFromName("e4")], Bit("d5") | Bit("f5"));
    EXPECT_EQ(WhitePawnAttackers[SquareFromName("e4")], Bit("d3") | Bit("f3"));
    EXPECT_EQ(BlackPawnAttackers[SquareFromName("a8")], 0u);
    EXPECT_EQ(AdjacentBelow[SquareFromName("a8")], FileMask[2]);
    EXPECT_EQ(AdjacentAbove[SquareFromName("h1")], FileMask[7]);
    EXPECT_EQ(AdjacentBelow[SquareFromName("e3")], Bit("d1") | Bit("d2") | Bit("f1") | Bit("f2"));
    EXPECT_EQ(PassedMaskWhite[SquareFromName("e8")], 0u);
    // The neighbouring files count from two ranks ahead, so d7 and f7 are not in the mask of e6.
    EXPECT_EQ(PassedMaskWhite[SquareFromName("e6")], Bit("e7") | Bit("e8") | Bit("d8") | Bit("f8"));
    EXPECT_EQ(PassedMaskBlack[SquareFromName("a3")], Bit("a2") | Bit("a1") | Bit("b1"));
    // The diagonals through d4 have 8 and 7 squares; without d4 itself 13 remain. RookLines, in
    // contrast, includes its own square.
    EXPECT_EQ(PopCount(BishopLines[27]), 13);
    EXPECT_EQ(RookLines[0] & Bit("a1"), Bit("a1"));
    EXPECT_EQ(PopCount(LowerTriangle), 36);
    EXPECT_EQ(PopCount(LightSquares), 32);
    EXPECT_TRUE(LightSquares & Bit("h1"));
    EXPECT_EQ(BlackCornerZone[1], Bit("a8") | Bit("a7") | Bit("b7"));
}

TEST_F(Tables, CoordinatesCastlingAndKingPairs) {
    EXPECT_EQ(BookSquareCode[52], SquareFromName("e2"));
    EXPECT_EQ(SquareCode[SquareFromName("e2")], 52);
    // The added 10 keeps a step off the board inside the table: two files left and one rank down
    // from a1 gives 11 - 21 + 10 = 0.
    EXPECT_EQ(Mailbox[SquareCode[27] + 10].square, 27);
    EXPECT_EQ(Mailbox[SquareCode[0] + 10 - 11].onBoard, 0);
    // The mask keeps the rights a move on that square leaves: 252 clears bits 1 and 2, both white
    // rights, and 251 clears bit 4, the right with the h8 rook.
    EXPECT_EQ(CastleMask[4], 252);
    EXPECT_EQ(CastleMask[63], 251);
    int counted = 0, legal = 0;
    for (int t = 0; t < 10; t++)
        for (int k = 0; k < 64; k++)
            if (KingPairIndex[t][k] != NotInTable) counted = std::max(counted, KingPairIndex[t][k]);
    for (int a = 0; a < 64; a++)
        for (int b = 0; b < 64; b++)
            if (KingPairOrdinal[a][b] != NotInTable) legal++;
    EXPECT_EQ(counted, 462);
    // Ordered pairs of kings that do not touch: 64 * 63 = 4032, less the 420 pairs on adjacent
    // squares.
    EXPECT_EQ(legal, 3612);
    // The triangle a1-d1-d4 has ten squares, numbered from 0, so d4 is the last and e1 lies
    // outside.
    EXPECT_EQ(TriangleIndex[SquareFromName("d4")], 9);
    EXPECT_EQ(TriangleIndex[SquareFromName("e1")], NotInTable);
}
