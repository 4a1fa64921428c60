#include "control/fen.h"

#include "board/attacks.h"
#include "board/bitboards.h"
#include "board/preeval.h"
#include "control/gamerecord.h"
#include "helpers.h"
#include "movegen/make.h"
#include "search/hash.h"

struct Fen : FreshEngine {};

TEST_F(Fen, StartPositionSummary) {
    LoadPosition(StartPosition);
    const PlyState& row = plyState[1];
    EXPECT_EQ(PopCount(Occupied), 32);
    EXPECT_EQ(row.castleRights, 15);
    EXPECT_EQ(row.epSquare, 0);
    EXPECT_EQ(row.kingSquare[White], 4);
    EXPECT_EQ(row.kingSquare[Black], 60);
    EXPECT_EQ(row.materialBalance, 0);
    EXPECT_EQ(row.pieceUnits[White], 31);
    EXPECT_EQ(row.pieceUnits[Black], 31);
    EXPECT_EQ(row.inCheck, 0);
    EXPECT_EQ(sideToMove, White);
    EXPECT_EQ(gameRecordTop, 0);
    EXPECT_EQ(keyHistory[0], row.hashKey);
    EXPECT_EQ(BoardFaults(1, White), "");
}

TEST_F(Fen, EnPassantSquareEntersTheKeyLikeADoubleStep) {
    LoadPosition(StartPosition);
    ASSERT_TRUE(MakeMove(White, FindMove("e2e4"), 1));
    const std::uint64_t afterDoubleStep = plyState[2].hashKey;
    LoadPosition("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(plyState[1].epSquare, 20);
    EXPECT_EQ(plyState[1].hashKey, afterDoubleStep);
    EXPECT_EQ(plyState[1].hashKey, ComputeHashKey(Black, 0) ^ EpKeys[20]);
}

TEST_F(Fen, FieldsAfterTheBoard) {
    LoadPosition("4k3/8/8/8/8/8/8/4K2b b - - 37 80");  // last board character a black bishop on h1
    EXPECT_EQ(sideToMove, Black);
    EXPECT_EQ(fiftyCount[0], 0);  // the half-move clock is not read
    LoadPosition("r3k2r/8/8/8/8/8/8/R3K2R w Kq -");
    EXPECT_EQ(plyState[1].castleRights, 1 | 8);
    LoadPosition("4k3/8/8/8/8/8/8/4K3");  // no side letter: White, no rights
    EXPECT_EQ(sideToMove, White);
    LoadPosition("4k3/8/8/8/8/8/8/4K3 w - x9");  // no square name: no en-passant square
    EXPECT_EQ(plyState[1].epSquare, 0);
}

TEST_F(Fen, FieldsTheBoardDoesNotSupportAreDropped) {
    struct Case {
        const char* fen;
        int rights;
        int ep;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 15, 0},
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq -", 1 | 8, 0},    // rooks gone from a1 and h8
        {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq -", 4 | 8, 0},  // white king not on e1
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 0, 43},        // pawn just moved past d6
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6", 0, 0},          // no pawn on d5
        {"4k3/8/8/3pP3/8/8/8/4K3 b - d6", 0, 0},         // wrong side to move
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3", 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        LoadPosition(c.fen);
        EXPECT_EQ(plyState[1].castleRights, c.rights);
        EXPECT_EQ(plyState[1].epSquare, c.ep);
        EXPECT_EQ(BoardFaults(1, sideToMove), "");
    }
}

TEST_F(Fen, UnplayablePositionsAreRefusedAndTheBoardKept) {
    const char* refused[] = {
        "8/8/8/8/8/8/8/4K3 w - -",                   // no black king
        "4k3/8/8/8/8/8/8/3KK3 w - -",                // two white kings
        "4k3/8/8/8/8/8/8/8 w - -",                   // no white king
        "4k3/ppppppppp/8/8/8/8/8/4K3 w - -",         // nine squares in a rank
        "4k3/8/8/8/8/8/8/P3K3 w - -",                // pawn on the first rank
        "p3k3/8/8/8/8/8/8/4K3 w - -",                // pawn on the last rank
        "4k2R/8/8/8/8/8/8/4K3 w - -",                // Black, not to move, is in check
        "8/8/8/8/8/8/3Kk3/8 w - -",                  // kings side by side
        "QQQQQQQQ/QQQQQQQQ/QQ6/8/7k/8/8/K7 w - -",   // eighteen white men
        "3k4/3p4/8/K1P4r/8/8/PPPPPPPP/8 b - - 0 1",  // nine white pawns
        "4k3/pppppppp/p7/8/8/8/8/4K3 w - -",         // nine black pawns
        "",
    };
    for (const char* fen : refused) {
        SCOPED_TRACE(fen);
        LoadPosition(Kiwipete);
        const BoardSnapshot before = BoardSnapshot::Take();
        const std::uint64_t key = plyState[1].hashKey;
        EXPECT_NE(SetupFromFen(fen), nullptr);
        EXPECT_TRUE(BoardSnapshot::Take() == before);
        EXPECT_EQ(plyState[1].hashKey, key);
        EXPECT_EQ(sideToMove, White);
    }
}

TEST_F(Fen, MaterialSummary) {
    struct Case {
        const char* fen;
        int balance;
        int unitsWhite;
        int unitsBlack;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/2B1K1n1 w - -", 0, 3, 3},  {"4k3/8/8/8/8/8/8/1NN1K3 w - -", 800, 6, 0},
        {"4k3/8/8/8/8/8/P7/4K3 w - -", 100, 0, 0},   {"4k3/8/8/8/8/8/8/4K3 w - -", 0, 0, 0},
        {"3qk3/8/8/8/8/8/8/R3K3 w - -", -600, 5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        LoadPosition(c.fen);
        EXPECT_EQ(plyState[1].materialBalance, c.balance);
        EXPECT_EQ(plyState[1].pieceUnits[White], c.unitsWhite);
        EXPECT_EQ(plyState[1].pieceUnits[Black], c.unitsBlack);
    }
}
