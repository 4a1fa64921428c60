#include "search/see.h"

#include "helpers.h"

namespace {

// Each case: a position, a move of the side to move, and what the exchange on its target square gives.
struct ExchangeCase {
    const char* fen;
    const char* move;
    int expected;
};

}  // namespace

struct StaticExchanges : FreshEngine {};

TEST_F(StaticExchanges, ExchangesOnTheTargetSquare) {
    static constexpr ExchangeCase Cases[] = {
        {"4k3/8/8/3n4/4P3/8/8/4K3 w - -", "e4d5", 400},      // pawn takes a loose knight
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - -", "d1d5", -1100},   // queen takes a defended pawn
        {"3rk3/8/8/3r4/8/8/3R4/3RK3 w - -", "d2d5", 600},    // the rook behind retakes through the first
        {"4k3/8/2p5/3p4/4P3/5B2/8/4K3 w - -", "e4d5", 100},  // the bishop behind the pawn retakes
        {"4k3/8/8/3p4/4K3/8/8/3r4 w - -", "e4d5", -32600},   // the king takes into the rook's file
        {"4k3/8/3p4/8/8/5N2/8/4K3 w - -", "f3e5", -400},     // a quiet move onto a pawn-guarded square
        {"4k3/8/8/8/8/5N2/8/4K3 w - -", "f3e5", 0},          // a quiet move nobody attacks
        {"8/4k3/8/3pP3/8/8/8/4K3 w - d6", "e5d6", -100},     // en passant counts no captured man
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 0},
        {"8/4P3/8/8/8/8/k7/4K3 w - -", "e7e8q", 1200},  // an undefended promotion
        {"8/3kP3/8/8/8/8/8/4K3 w - -", "e7e8q", 100},   // the new queen is taken: 1200 - 1100
        {"r3k3/8/8/8/8/8/P7/R3K3 w - -", "a2a3", 0},    // the rook behind the pawn holds the square
        {"4k3/8/8/8/8/8/r7/R3K3 b - -", "a2a1", 600},   // a black rook takes a loose rook
    };
    for (const ExchangeCase& c : Cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.move);
        LoadPosition(c.fen);
        const Move move = FindMove(c.move);
        ASSERT_NE(move, 0u);
        EXPECT_EQ(StaticExchange(sideToMove, move), c.expected);
        EXPECT_EQ(ExchangeLoses(sideToMove, move), c.expected < 0);
    }
}

TEST_F(StaticExchanges, XrayOnlyBeyondTheVacatedSquare) {
    // Rooks on d1 and d8 behind d2 and d5; the target is d4 (between).
    LoadPosition("3rk3/8/8/3r4/8/8/3R4/3RK3 w - -");
    Bitboard attackers = 0;
    AddXrayAttacker(11, -1, attackers);  // d2 vacated, looking toward rank 1: the d1 rook
    EXPECT_EQ(attackers, Bitboard{1} << 3);
    attackers = 0;
    AddXrayAttacker(35, 1, attackers);  // d5 vacated, looking toward rank 8: the d8 rook
    EXPECT_EQ(attackers, Bitboard{1} << 59);
    attackers = 0;
    AddXrayAttacker(11, 11, attackers);  // no bishop or queen on that diagonal
    AddXrayAttacker(11, 0, attackers);   // a knight's move uncovers nothing
    EXPECT_EQ(attackers, 0u);
}
