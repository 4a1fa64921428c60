#include "eval/drawscale.h"

#include "evaltest.h"

namespace {

struct ScaleCase {
    const char* fen;
    int white, black;
};

}  // namespace

struct DrawScale : FreshEngine {};

TEST_F(DrawScale, ScalesByCase) {
    static constexpr ScaleCase Cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - -", 0, 0},        // bare kings
        {"4k3/8/8/8/8/8/8/1N2KN2 w - -", 8, 0},     // two knights cannot mate
        {"4k3/4p3/8/8/8/8/8/1N2KN2 w - -", 64, 8},  // ... unless Black has pawns; e1 blocks e7
        {"3qk3/8/8/8/8/8/8/3QK3 w - -", 8, 8},      // queen against queen
        {"6k1/8/8/8/8/8/7P/4KB2 w - -", 0, 0},      // light bishop, h-pawn, king near h8
        {"6k1/8/8/8/8/8/7P/4K1B1 w - -", 64, 0},    // the bishop controls h8
        {"k7/8/8/8/8/8/P6p/4K3 w - -", 0, 64},      // a-pawn ending with the king in the corner
        {"4k2n/8/8/4P3/8/8/8/2B1K3 w - -", 8, 0},   // king in front, bishop of the other colour
        {"4k2n/8/8/4P3/8/8/8/4KB2 w - -", 64, 0},   // the bishop can drive the king away
        {"b7/4k3/8/4P3/8/8/8/4KN2 w - -", 8, 0},    // knight and pawn against a blockade
        {"k7/P7/8/8/8/8/8/4K1N1 w - -", 4, 0},      // knight and a-pawn on the seventh
        {"r6k/8/1PK5/8/8/8/8/8 w - -", 64, 4},      // king and pawn hold the rook
        {"r6k/8/1P6/8/8/8/8/5K2 w - -", 64, 64},    // the king is too far from its pawn
        {"8/8/8/8/8/1pk5/8/R6K b - -", 4, 64},
        {"r7/8/4k3/4P3/8/8/8/4K2R w - -", 8, 8},    // rook and pawn: the king in front
        {"4k3/8/8/4P3/8/8/r7/4K2R w - -", 8, 8},    // on the queening square, rook on the long side
        {"4k3/8/8/4P3/8/8/2r5/4K2R w - -", 64, 8},  // the rook only two files away
        {"R7/P5k1/8/8/8/8/r7/4K3 w - -", 8, 8},     // rook in front of the a7 pawn, king far
        {"R7/P5k1/1K6/8/8/8/r7/8 w - -", 64, 8},    // the king is next to its pawn
        {"R7/P5k1/2K5/r7/8/8/8/8 w - -", 64, 8},    // rook high up: two steps are near enough
        {"R7/P5k1/3K4/r7/8/8/8/8 w - -", 8, 8},
    };
    for (const ScaleCase& c : Cases) {
        SCOPED_TRACE(c.fen);
        PrepareTerms(c.fen);
        drawScaleWhite = drawScaleBlack = 64;
        ComputeDrawScale(sideToMove, 1);
        EXPECT_EQ(drawScaleWhite, c.white);
        EXPECT_EQ(drawScaleBlack, c.black);
    }
}

TEST_F(DrawScale, LonePawnRace) {
    static constexpr struct {
        const char* fen;
        bool holds;
    } Cases[] = {
        {"r2k4/8/1PK5/8/8/8/8/8 w - -", true},    // 2 + 2 - 1 (rook off b8) - 1 (White to move) against 2
        {"r2k4/8/1PK5/8/8/8/8/8 b - -", false},   // 3 against 2
        {"1r1k4/8/1PK5/8/8/8/8/8 w - -", false},  // the rook already on b8: 3 against 2
        {"7k/K7/P7/8/8/8/8/1r6 w - -", false},    // a rook-file king in front of its pawn
        {"7k/1K6/1P6/8/8/8/8/r7 w - -", true},    // 1 + 2 + 1 (in front) - 1 - 1 against 6
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.fen);
        PrepareTerms(c.fen);
        EXPECT_EQ(LonePawnHoldsRookWhite(sideToMove), c.holds);
    }
    PrepareTerms("8/8/8/8/8/1pk5/8/R6K b - -");
    EXPECT_TRUE(LonePawnHoldsRookBlack(Black));
}
