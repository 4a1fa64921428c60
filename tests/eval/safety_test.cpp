#include "eval/safety.h"

#include "evaltest.h"

struct KingSafety : FreshEngine {};

TEST_F(KingSafety, TermsByCase) {
    static constexpr struct {
        const char* fen;
        TaperedScore expected;
    } Cases[] = {
        // No queens: only the back ranks count, and f2 gone frees White's.
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w - -", {0, 0}},
        {"r3k2r/pppppppp/8/8/8/8/PPPPP1PP/R3K2R w - -", {8, 0}},
        // g3 without a bishop is no safe structure: 2 x 10 for g3, 20 for the storming h4 pawn.
        {"r2q2k1/8/8/8/7p/6P1/5P1P/6K1 w - -", {-40, 0}},
        // The fianchetto bishop makes it safe; g2 holds no pawn, so the back rank is open.
        {"r2q2k1/8/8/8/7p/6P1/5PBP/6K1 w - -", {0, 0}},
        // King on e1 with both castlings: (35 + 80 + 40 + 0 + 0) div 2 against the castled files.
        {"r2qk3/8/8/8/8/8/PPP2PPP/R3K2R w KQ -", {-77, 0}},
        {"r3k2r/ppp2ppp/8/8/8/8/8/R2QK3 b kq -", {77, 0}},
        // Rooks shut in by their own king; not with the king on d1 or e1.
        {"4k3/8/8/8/8/8/8/5K1R w - -", {-65, -10}},
        {"4k3/8/8/8/8/8/8/R2K4 w - -", {0, 0}},
        {"4k3/8/8/8/8/8/8/4K2R w - -", {0, 0}},
        {"5k1r/8/8/8/8/8/8/4K3 w - -", {65, 10}},
        // Endgame placement: both kings drawn to the wing with the pawns.
        {"8/8/1k6/8/8/8/6P1/4K3 w - -", {0, 20}},
        {"8/8/1k6/8/8/8/1P6/4K3 w - -", {0, -40}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.fen);
        PrepareTerms(c.fen);
        EvaluateKingSafety(1);
        EXPECT_EQ(CurrentSums(), c.expected);
    }
}

// Each position differs from the one before it in one thing the shelter depends on: the castling rights,
// the king's square, an own pawn, an enemy pawn. Each gets its own penalty, not the one before.
TEST_F(KingSafety, ShelterFollowsEachChange) {
    static constexpr struct {
        const char* fen;
        int expected;
    } Cases[] = {
        // On e1 (35 + 2 x 40 + 40 + 0), averaged with the long castling's 0, the short one's 120, itself.
        {"r2qk3/8/8/8/8/8/PPP2P2/R3K2R w KQ -", -77},
        {"r2qk3/8/8/8/8/8/PPP2P2/R3K2R w K -", -137},
        {"r2qk3/8/8/8/8/8/PPP2P2/R3K2R w - -", -155},
        // On f1: 20 + 40 + 0 + 40, and the h1 rook shut in (65); then g3 shelters, and g4 storms.
        {"r2qk3/8/8/8/8/8/PPP2P2/R4K1R w - -", -165},
        {"r2qk3/8/8/8/8/6P1/PPP2P2/R4K1R w - -", -135},
        {"r2qk3/8/8/8/6p1/6P1/PPP2P2/R4K1R w - -", -155},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.fen);
        PrepareTerms(c.fen);
        EvaluateKingSafety(1);
        EXPECT_EQ(CurrentSums().mg, c.expected);
    }
}

TEST_F(KingSafety, FlagsAndZones) {
    PrepareTerms("r2q2k1/8/8/8/7p/6P1/5P1P/6K1 w - -");
    EXPECT_FALSE(whiteKingUnthreatened);  // Black has a queen and 14 units
    EXPECT_TRUE(blackKingUnthreatened);
    EXPECT_EQ(whiteKingZone, Bitboard{0xE0E0});  // f1 g1 h1 f2 g2 h2
}

TEST_F(KingSafety, FileShelterCountsOwnPawnsAndStormers) {
    PrepareTerms("6k1/8/8/6p1/8/4K2P/4P3/8 w - -");
    EXPECT_EQ(WhiteFileShelter(8), 10);  // h3, level with the king
    EXPECT_EQ(WhiteFileShelter(7), 48);  // no g-pawn; g5 storms from White's fifth rank
    EXPECT_EQ(WhiteFileShelter(5), 40);  // e2 is behind the king: as good as none
    EXPECT_EQ(BlackFileShelter(7), 20);  // g5: Black's fourth rank
    EXPECT_EQ(BlackFileShelter(8), 40);  // no h-pawn; h3 is no storm yet
}

TEST_F(KingSafety, AttackValueFromTheTallies) {
    blackKingUnthreatened = false;
    whiteKingUnthreatened = true;
    kingAttackers[White] = 5;  // queen, rook, two knights and a bishop
    kingAttackWeight[White] = 9;
    kingAttackers[Black] = 2;
    kingAttackWeight[Black] = 2;
    EXPECT_EQ(KingAttackBalance(), 168);  // 240 x 9 x 20 div 256
    whiteKingUnthreatened = false;
    EXPECT_EQ(KingAttackBalance(), 168 - 20);  // 128 x 2 x 20 div 256
    kingAttackers[White] = 1;
    EXPECT_EQ(KingAttackBalance(), -20);  // a lone attacker is worth nothing
    blackKingUnthreatened = true;
    kingAttackers[Black] = 12;
    kingAttackWeight[Black] = 3;
    EXPECT_EQ(KingAttackBalance(), -60);  // full factor from ten attackers on
}
