#include "eval/pieces.h"

#include "eval/pawnev.h"
#include "eval/safety.h"
#include "evaltest.h"

static TaperedScore PieceTermsOf(const char* fen) {
    PrepareTerms(fen);
    EvaluatePieces(1);
    return CurrentSums();
}

struct PieceTerms : FreshEngine {};

TEST_F(PieceTerms, TermsByCase) {
    static constexpr struct {
        const char* fen;
        TaperedScore expected;
    } Cases[] = {
        {StartPosition, {0, 0}},
        // The knight table is not left-right symmetric: b8 reads -25, and so does a black knight on g1.
        {"1N2k3/8/8/8/8/8/8/4K3 w - -", {-28, -28}},
        {"4k3/8/8/8/8/8/8/4K1n1 w - -", {28, 28}},
        // Bishop a7 caught by b6: -175 besides its table value -12 and mobility 5 x (2 - 5).
        {"4k3/B7/1p6/8/8/8/8/4K3 w - -", {-202, -202}},
        {"4k3/8/8/8/8/1P6/b7/4K3 b - -", {202, 202}},
        // Ng1-e3 blocks e2 behind the f1 bishop: +50 table, +12 mobility, the h1 rook +2/+4, -20 blocked.
        {"rnbqkbnr/pppppppp/8/8/8/4N3/PPPPPPPP/RNBQKB1R w KQkq -", {44, 66}},
        // Knight outposts: 16 per defending pawn on d5; f6 is lost to g7's attack.
        {"4k3/8/8/3N4/2P5/8/8/4K3 w - -", {53, 37}},
        {"4k3/6p1/8/3N4/2P1P3/8/8/4K3 w - -", {66, 34}},
        {"4k3/8/8/2p1p3/3n4/8/6P1/4K3 b - -", {-66, -34}},
        // Rook on the open e-file next to the king's file.
        {"3k4/8/8/8/8/8/8/4R1K1 w - -", {61, 53}},
        // Rook on the seventh with the king on the eighth; the file is open but far from the king.
        {"7k/4R3/8/8/8/8/8/6K1 w - -", {63, 97}},
        // Half-open files, for each colour.
        {"4k3/4p3/8/8/8/8/8/4RK2 w - -", {37, 35}},
        {"2kr4/8/8/8/8/8/3P4/3K4 b - -", {-37, -35}},
        // Queen and rook on the seventh.
        {"7k/3QR3/8/8/8/8/8/6K1 w - -", {78, 127}},
        // A lone dark bishop with d4 and h2 on its colour, against a knight with pawns on both wings.
        {"4k1n1/p7/8/8/3PP3/8/7P/2B1K3 w - -", {30, 68}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.fen);
        EXPECT_EQ(PieceTermsOf(c.fen), c.expected);
    }
}

TEST_F(PieceTerms, EarlyQueenWhileCastlingIsOpen) {
    const TaperedScore queenOut = PieceTermsOf("4k3/8/8/8/8/3Q4/8/4K2R w K -");
    EXPECT_EQ(PieceTermsOf("4k3/8/8/8/8/3Q4/8/4K2R w - -").mg - queenOut.mg, 25);
    const TaperedScore blackQueenOut = PieceTermsOf("4k2r/8/3q4/8/8/8/8/4K3 w k -");
    EXPECT_EQ(PieceTermsOf("4k2r/8/3q4/8/8/8/8/4K3 w - -").mg - blackQueenOut.mg, -25);
    const TaperedScore queenHome = PieceTermsOf("4k3/8/8/8/8/8/3Q4/4K2R w K -");
    EXPECT_EQ(PieceTermsOf("4k3/8/8/8/8/8/3Q4/4K2R w - -"), queenHome);
}

TEST_F(PieceTerms, BishopPairByCentreType) {
    // Bishops c1 and f1: table -19 each, mobility 5 x (7 - 5) each.
    for (const auto& [centre, bonus] : {std::pair{0, 50}, {1, 40}, {2, 30}}) {
        SCOPED_TRACE(centre);
        PrepareTerms("4k3/8/8/8/8/8/8/2B1KB2 w - -");
        centreType = centre;
        EvaluatePieces(1);
        EXPECT_EQ(CurrentSums(), (TaperedScore{-18 + bonus, -18 + bonus}));
    }
}

TEST_F(PieceTerms, KingAttackTallies) {
    // (A pawn on the board, so that the king zones are set.) Knight g5 and bishop b1 reach the king's zone, the queen h5 too (4), the rook e5 stands near.
    PieceTermsOf("6k1/8/8/4R1NQ/8/8/P7/1B4K1 w - -");
    EXPECT_EQ(kingAttackers[White], 4);
    EXPECT_EQ(kingAttackWeight[White], 8);
    EXPECT_EQ(kingAttackers[Black], 0);
    EXPECT_EQ(KingAttackBalance(), 140);  // 224 x 8 x 20 div 256
}
