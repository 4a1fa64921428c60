#include "eval/pawnev.h"

#include "evaltest.h"

namespace {

struct PawnCase {
    const char* fen;
    TaperedScore expected;
    int passedWhite, passedBlack, centre;
};

}  // namespace

struct PawnStructure : FreshEngine {};

TEST_F(PawnStructure, TermsByCase) {
    static constexpr PawnCase Cases[] = {
        {StartPosition, {0, 0}, 0, 0, 1},
        // Doubled isolated e-pawns: both pay, only the front one for the open file ahead.
        {"4k3/8/8/8/8/4P3/4P3/4K3 w - -", {-30, -60}, 16, 0, 1},
        // Three pawns abreast: each in a duo once, none backward.
        {"4k3/8/8/8/8/8/2PPP3/4K3 w - -", {21, 6}, 28, 0, 1},
        // b2 is not backward: its double step reaches b4, which c3 defends.
        {"4k3/8/8/8/8/2P5/1P6/4K3 w - -", {3, 0}, 6, 0, 0},
        // b2 can step to b3 but not on to the defended b4, which a5 and c5 outnumber: backward.
        {"4k3/8/8/p1p5/8/2P5/1P6/4K3 w - -", {9, 25}, 0, 0, 0},
        // c4 is a candidate: at c5 only d6 attacks, and d4 defends.
        {"4k3/8/3p4/8/2PP4/8/8/4K3 w - -", {40, 44}, 0, 0, 1},
        // e5 and d6 are both passed: a pawn diagonally in front does not stop one.
        {"4k3/8/3p4/4P3/8/8/8/4K3 w - -", {2, 0}, 16, 8, 1},
        // Blocked d- and e-pawns close the centre.
        {"4k3/8/8/3pp3/3PP3/8/8/4K3 w - -", {0, 0}, 0, 0, 2},
    };
    AllocatePawnHash(DefaultPawnHashEntries);
    for (const PawnCase& c : Cases) {
        SCOPED_TRACE(c.fen);
        NewGame();
        LoadPosition(c.fen);
        ClearPawnHash();
        const TaperedScore score = EvaluatePawns(1);
        EXPECT_EQ(score, c.expected);
        EXPECT_EQ(passedFilesWhite, c.passedWhite);
        EXPECT_EQ(passedFilesBlack, c.passedBlack);
        EXPECT_EQ(centreType, c.centre);
    }
}

TEST_F(PawnStructure, HashEntryHoldsWhatWasComputed) {
    AllocatePawnHash(DefaultPawnHashEntries);
    LoadPosition("4k3/8/3p4/4P3/8/8/8/4K3 w - -");
    ClearPawnHash();
    const TaperedScore fresh = EvaluatePawns(1);
    const std::uint32_t key = plyState[1].pawnKey;
    const PawnHashEntry& entry = pawnHashTable[key & pawnHashMask];
    EXPECT_EQ(entry.key, key);
    EXPECT_EQ(entry.mg, fresh.mg);
    EXPECT_EQ(entry.eg, fresh.eg);
    EXPECT_EQ(entry.packed, 16u | 8u << 8 | 1u << 16);
    // A hit gives the same score and by-products.
    passedFilesWhite = passedFilesBlack = centreType = -1;
    const TaperedScore hit = EvaluatePawns(1);
    EXPECT_EQ(hit, fresh);
    EXPECT_EQ(passedFilesWhite, 16);
    EXPECT_EQ(passedFilesBlack, 8);
    EXPECT_EQ(centreType, 1);
    // Clearing forgets key and packed word and leaves the scores.
    ClearPawnHash();
    EXPECT_EQ(entry.key, 0u);
    EXPECT_EQ(entry.packed, 0u);
    EXPECT_EQ(entry.mg, fresh.mg);
}

TEST_F(PawnStructure, AllocationKeepsAPowerOfTwo) {
    EXPECT_EQ(AllocatePawnHash(1000), 512u);
    EXPECT_EQ(pawnHashMask, 511u);
    EXPECT_EQ(AllocatePawnHash(0), 1u);
    EXPECT_EQ(pawnHashMask, 0u);
    // A one-entry table still evaluates.
    EXPECT_EQ(FullEvaluation(StartPosition), 20);
    EXPECT_EQ(AllocatePawnHash(DefaultPawnHashEntries), static_cast<std::uint32_t>(DefaultPawnHashEntries));
}

struct PassedPawns : FreshEngine {};

TEST_F(PassedPawns, TermsByCase) {
    static constexpr struct {
        const char* fen;
        TaperedScore expected;
    } Cases[] = {
        // Out of the bare king's square: 120 + 600 + 50 - 5 x 7 + 20 x 7 = 875, scaled by 64/64, plus 10.
        {"7k/P7/8/8/8/8/8/4K3 w - -", {70, 885}},
        {"4k3/8/8/8/8/8/p7/7K b - -", {-70, -885}},
        // A rook pawn against knights alone has a base of 40; h6 is free: 120 + 50 - 10 + 40 = 200.
        {"1n6/5k2/8/7P/6K1/8/8/8 w - -", {30, 134}},
        // Own king beside the pawn and level with it: another 100.
        {"1n6/3k4/6K1/7P/8/8/8/8 w - -", {30, 202}},
        // g7 guards h6: the push is unsafe.
        {"1n6/6k1/8/7P/6K1/8/8/8 w - -", {30, 101}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.fen);
        PrepareTerms(c.fen);
        EvaluatePassedPawns(sideToMove, 1);
        EXPECT_EQ(CurrentSums(), c.expected);
    }
}

TEST_F(PassedPawns, RuleOfTheSquare) {
    const Square a4 = 24, a5 = 32, e5 = 36, f5 = 37, f4 = 29;
    EXPECT_TRUE(KingCatchesWhitePawn(White, a4, e5));
    EXPECT_FALSE(KingCatchesWhitePawn(White, a4, f5));
    EXPECT_TRUE(KingCatchesWhitePawn(Black, a4, f5));  // a tempo more for the king
    EXPECT_FALSE(KingCatchesBlackPawn(Black, a5, f4));
    EXPECT_TRUE(KingCatchesBlackPawn(White, a5, f4));
}

TEST_F(PassedPawns, PushIsUnsafeWhenBlockedOrLost) {
    LoadPosition("4k3/8/8/2n5/4p3/4P3/P7/4K3 w - -");
    EXPECT_TRUE(PawnPushUnsafe(20, White));  // e3: e4 is occupied
    EXPECT_FALSE(PawnPushUnsafe(8, White));  // a2: a3 is free and unguarded
    EXPECT_TRUE(PawnPushUnsafe(28, Black));  // e4: e3 is occupied
    LoadPosition("4k3/8/8/1n6/8/8/P7/4K3 w - -");
    EXPECT_TRUE(PawnPushUnsafe(8, White));  // the knight takes on a3
    LoadPosition("4k3/8/8/1n6/8/8/PP6/4K3 w - -");
    EXPECT_FALSE(PawnPushUnsafe(8, White));  // b2 retakes: taking costs the knight
}
