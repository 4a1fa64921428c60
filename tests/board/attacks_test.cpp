/*
 * Tests the attack queries on loaded positions: the yes-or-no tests for one side and AttackersOf,
 * which returns the attackers of both colours as one set. Small hand-made boards pin down blocking
 * and king distance, then full positions check the two kinds of query against each other.
 */
#include "board/attacks.h"

#include "board/bitboards.h"
#include "helpers.h"
#include "movegen/escape.h"

static Square Sq(const char* name) { return SquareFromName(name); }

struct Attacks : FreshEngine {};

TEST_F(Attacks, SlidersStopAtTheFirstManAndNeverAttackTheirOwnSquare) {
    LoadPosition("4k3/8/8/8/r2P3R/8/8/4K3 w - -");
    EXPECT_FALSE(AttackedByWhite(Sq("h4")));  // the rook on h4 passes the line filter but not its own set
    EXPECT_TRUE(AttackedByWhite(Sq("d4")));
    EXPECT_FALSE(AttackedByWhite(Sq("c4")));  // behind the pawn
    EXPECT_TRUE(AttackedByBlack(Sq("d4")));
    EXPECT_FALSE(AttackedByBlack(Sq("e4")));
    EXPECT_EQ(AttackersOf(Sq("d4")), SquareBit[Sq("a4")] | SquareBit[Sq("h4")]);
    EXPECT_EQ(AttackersOf(Sq("b7")), 0u);
}

// The kings stand on d5 and d2, so d4 touches only the black one and d3 only the white one.
TEST_F(Attacks, AttackersOfIncludesKingsOnlyNextToTheSquare) {
    LoadPosition("8/8/8/3k4/8/8/3K4/8 w - -");
    EXPECT_EQ(AttackersOf(Sq("d4")), SquareBit[Sq("d5")]);
    EXPECT_EQ(AttackersOf(Sq("d3")), SquareBit[Sq("d2")]);
    EXPECT_EQ(AttackersOf(Sq("d6")), SquareBit[Sq("d5")]);
}

// Masking the set with one colour's men must give that side's answer, on occupied squares as well
// as empty ones.
TEST_F(Attacks, TestsAgreeWithTheAttackerSetOnEverySquare) {
    for (const char* fen : {Kiwipete, MostMoves, "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ -"}) {
        SCOPED_TRACE(fen);
        LoadPosition(fen);
        for (Square s = 0; s < 64; s++) {
            EXPECT_EQ(AttackedByWhite(s), (AttackersOf(s) & WhitePieces) != 0) << s;
            EXPECT_EQ(AttackedByBlack(s), (AttackersOf(s) & BlackPieces) != 0) << s;
            EXPECT_EQ(IsAttacked(White, s), AttackedByWhite(s));
            EXPECT_EQ(IsAttacked(Black, s), AttackedByBlack(s));
        }
    }
}
