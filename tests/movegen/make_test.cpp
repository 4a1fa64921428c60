/*
 * Checks that making a move updates the board, the keys and the per-ply state correctly, and that
 * unmaking it restores everything. MakeMove at ply n leaves the new state in plyState[n + 1], so
 * the states before and after can be compared. A tree walk covers generated moves in bulk, while
 * the other tests fix exact values for double steps, special moves, castling and illegal moves.
 */
#include "movegen/make.h"

#include "board/attacks.h"
#include "board/bitboards.h"
#include "helpers.h"
#include "movegen/captures.h"
#include "movegen/genmoves.h"
#include "movegen/movebits.h"
#include "search/hash.h"

// Makes every generated move to depth, checking every derived set and key after each make and
// the whole board after each unmake.
static void WalkTree(Side side, int depth, int ply) {
    GenerateCaptures(side, ply);
    GenerateQuiet(side, ply);
    for (const auto* list : {CaptureList[ply], QuietList[ply]}) {
        Move moves[MoveRowSize];
        std::copy(list, list + list[0] + 1, moves);
        for (Move i = 1; i <= moves[0]; i++) {
            const BoardSnapshot before = BoardSnapshot::Take();
            const bool legal = MakeMove(side, moves[i], ply);
            // Illegal moves are checked as well, since they too are made and must be undone. A
            // failed ASSERT leaves only this call of WalkTree, with the move still on the board.
            ASSERT_EQ(BoardFaults(ply + 1, 1 - side), "") << "after move " << std::hex << moves[i];
            if (legal && depth > 1) WalkTree(1 - side, depth - 1, ply + 1);
            UnmakeMove(side, moves[i]);
            ASSERT_TRUE(BoardSnapshot::Take() == before) << "unmake of " << std::hex << moves[i];
        }
    }
}

struct Make : FreshEngine {};

TEST_F(Make, KeysAndSetsStayConsistentThroughTheTree) {
    for (const char* fen :
         {StartPosition, Kiwipete, EpUncoversCheck, "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
          "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -"}) {
        SCOPED_TRACE(fen);
        LoadPosition(fen);
        // Depth 3 from ply 1 fills the move rows of plies 1 to 3 and the state up to ply 4.
        WalkTree(sideToMove, 3, 1);
    }
}

TEST_F(Make, DoubleStepSetsTheEnPassantSquare) {
    LoadPosition(StartPosition);
    ASSERT_TRUE(MakeMove(White, FindMove("e2e4"), 1));
    // The square is set although no black pawn could capture there, and the hash key includes it.
    EXPECT_EQ(plyState[2].epSquare, SquareFromName("e3"));
    EXPECT_EQ(plyState[2].hashKey, ComputeHashKey(Black, SquareFromName("e3")));
    EXPECT_EQ(fiftyCount[1], 0);
}

// The balance is White's material minus Black's. With a pawn at 100, the cases give knight 400,
// rook 600 and queen 1200: b2a1q changes it by -(1200 - 100 + 600) = -1700. Units count knight 3,
// rook 5 and queen 9, pawns nothing. In the rights, 1 and 2 are White's short and long castling, 4
// and 8 Black's, so h8h1 turns 15 into 10.
TEST_F(Make, MaterialAndRightsOfSpecialMoves) {
    struct Case {
        const char* fen;
        const char* move;
        int balanceChange;
        int unitsWhite;
        int unitsBlack;
        int rights;
    };
    const Case cases[] = {
        {"k4r2/4P3/8/8/8/8/8/4K3 w - -", "e7e8n", 300, 3, 5, 0},
        {"k4r2/4P3/8/8/8/8/8/4K3 w - -", "e7f8n", 900, 3, 0, 0},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 100, 0, 0, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", 0, 10, 10, 12},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "h1h2", 0, 10, 10, 14},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "h8h1", -600, 5, 10,
         10},  // the rook taken on h1 takes White's right with it
        {"4k3/8/8/8/8/8/1p6/R3K3 b - -", "b2a1q", -1700, 0, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.move);
        LoadPosition(c.fen);
        const int before = plyState[1].materialBalance;
        MakeMove(sideToMove, FindMove(c.move), 1);
        EXPECT_EQ(plyState[2].materialBalance - before, c.balanceChange);
        EXPECT_EQ(plyState[2].pieceUnits[White], c.unitsWhite);
        EXPECT_EQ(plyState[2].pieceUnits[Black], c.unitsBlack);
        EXPECT_EQ(plyState[2].castleRights, c.rights);
        EXPECT_EQ(BoardFaults(2, 1 - sideToMove), "");
    }
}

TEST_F(Make, CastlingMovesKingAndRookAndIllegalMovesAreReported) {
    // The low bits hold the from square, 4 for e1, and the to square, 6 for g1, starts at bit 8.
    EXPECT_EQ(WhiteShortCastle, CastleFlag | 0x60000u | 6u << 8 | 4u);
    LoadPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    ASSERT_TRUE(MakeMove(White, WhiteShortCastle, 1));
    EXPECT_EQ(WhiteKing, SquareBit[6]);
    EXPECT_EQ(WhiteRooks, SquareBit[0] | SquareBit[5]);
    EXPECT_EQ(plyState[2].kingSquare[White], 6);
    UnmakeMove(White, WhiteShortCastle);
    LoadPosition("4k3/8/8/8/8/8/4r3/4K3 w - -");
    const BoardSnapshot before = BoardSnapshot::Take();
    const Move intoCheck = FindMove("e1f2");
    // The rook on e2 covers f2 along the rank.
    EXPECT_FALSE(MakeMove(White, intoCheck, 1));
    UnmakeMove(White, intoCheck);
    EXPECT_TRUE(BoardSnapshot::Take() == before);
    EXPECT_TRUE(MakeMove(White, FindMove("e1e2"), 1));
}
