/*
 * Pins down which moves the two generators put in their rows, and in what order, mostly by turning
 * the rows into coordinate words. GenerateQuiet lists castling and under-promotions, even
 * capturing ones; GenerateCaptures lists captures, en passant and queen promotions, even by a
 * plain push. No move is made on the board here, so a listed move can still be illegal.
 */
#include "movegen/genmoves.h"

#include <string>
#include <vector>

#include "board/init.h"
#include "helpers.h"
#include "movegen/captures.h"
#include "movegen/movetext.h"

// The row as coordinate words with a promotion letter, in list order.
static std::vector<std::string> Names(const Move* list) {
    std::vector<std::string> names;
    for (Move i = 1; i <= list[0]; i++) names.push_back(MoveText(list[i]));
    return names;
}

using Names_ = std::vector<std::string>;

struct QuietMoves : FreshEngine {};

// Knight moves come first, then single pushes, then double pushes, each group from the a-file to
// the h-file: 4 + 8 + 8 = 20.
TEST_F(QuietMoves, StartPositionOrder) {
    LoadPosition(StartPosition);
    GenerateQuiet(White, 1);
    const Names_ expected = {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "b2b3", "c2c3", "d2d3", "e2e3", "f2f3",
                             "g2g3", "h2h3", "a2a4", "b2b4", "c2c4", "d2d4", "e2e4", "f2f4", "g2g4", "h2h4"};
    EXPECT_EQ(Names(QuietList[1]), expected);
    GenerateCaptures(White, 1);
    EXPECT_EQ(CaptureList[1][0], 0u);
}

TEST_F(QuietMoves, UnderPromotionsByPushThenByCapture) {
    LoadPosition("1r2k3/P7/8/8/8/8/8/4K3 w - -");
    GenerateQuiet(White, 1);
    const Names_ names = Names(QuietList[1]);
    // The pawn's moves close the row, so taking the last six leaves out the king's moves before
    // them.
    const Names_ pawnMoves(names.end() - 6, names.end());
    EXPECT_EQ(pawnMoves, (Names_{"a7a8n", "a7a8r", "a7a8b", "a7b8n", "a7b8r", "a7b8b"}));
    GenerateCaptures(White, 1);
    EXPECT_EQ(Names(CaptureList[1]), (Names_{"a7a8q", "a7b8q"}));
    EXPECT_EQ(CaptureList[1][2] & (CaptureFlag | PromotionFlag), CaptureFlag | PromotionFlag);
    // Kind 4 is the rook taken on b8.
    EXPECT_EQ(CapturedKind(CaptureList[1][2]), 4);
}

// The king must not be in check, the square it crosses must not be attacked, and the squares
// between king and rook must be empty. An attack on the king's target is left for MakeMove to
// refuse, and one on b1 or b8 is no obstacle.
TEST_F(QuietMoves, CastlingRules) {
    struct Case {
        const char* fen;
        Names_ castles;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", {"e1g1", "e1c1"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", {"e8g8", "e8c8"}},
        {"4k3/8/8/8/8/8/8/R3K2R w Q -", {"e1c1"}},
        {"4k1r1/8/8/8/8/8/8/4K2R w K -", {"e1g1"}},  // g1 attacked: generated, make refuses it
        {"4kr2/8/8/8/8/8/8/4K2R w K -", {}},         // f1 attacked
        {"1r2k3/8/8/8/8/8/8/4K2R w K -", {"e1g1"}},  // an attack on the b-file does not matter
        {"r3k3/8/8/8/8/8/8/1R2K3 b q -", {"e8c8"}},  // b8 attacked but empty: allowed
        {"4k3/8/8/8/8/8/8/RN2K3 w Q -", {}},         // b1 occupied
        {"4k3/8/8/8/8/8/4r3/R3K2R w KQ -", {}},      // in check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        LoadPosition(c.fen);
        GenerateQuiet(sideToMove, 1);
        Names_ castles;
        // Moves start at 1 in the row but at 0 in the vector, hence i - 1.
        for (Move i = 1; i <= QuietList[1][0]; i++)
            if (QuietList[1][i] & CastleFlag) castles.push_back(Names(QuietList[1])[i - 1]);
        EXPECT_EQ(castles, c.castles);
    }
}

struct Captures : FreshEngine {};

TEST_F(Captures, OrderAndEnPassant) {
    LoadPosition("4k3/8/p1p5/1P6/8/8/8/4K3 w - -");
    GenerateCaptures(White, 1);
    EXPECT_EQ(Names(CaptureList[1]), (Names_{"b5a6", "b5c6"}));
    LoadPosition("4k3/8/8/3pP3/8/8/8/4K3 w - -");  // no en-passant square: no capture
    GenerateCaptures(White, 1);
    EXPECT_EQ(CaptureList[1][0], 0u);
    LoadPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
    GenerateCaptures(White, 1);
    // Stops the test before entry 1 is read from a row that might be empty.
    ASSERT_EQ(CaptureList[1][0], 1u);
    EXPECT_EQ(CaptureList[1][1] & (EnPassantFlag | CaptureFlag), EnPassantFlag | CaptureFlag);
    LoadPosition("4k3/8/8/8/8/8/3q4/4K3 w - -");  // a protected man next to the king is still listed
    GenerateCaptures(White, 1);
    EXPECT_EQ(Names(CaptureList[1]), (Names_{"e1d2"}));
}

struct MoveLists : FreshEngine {};

TEST_F(MoveLists, TheBusiestPositionFitsItsRows) {
    LoadPosition(MostMoves);
    GenerateQuiet(White, 1);
    GenerateCaptures(White, 1);
    // 127 is the largest count a signed 8-bit variable can hold.
    EXPECT_GT(QuietList[1][0], 127u);
    EXPECT_EQ(QuietList[1][0] + CaptureList[1][0], 218u);
}
