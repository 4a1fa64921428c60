#include "control/gamerecord.h"

#include "board/bitboards.h"
#include "control/x.h"
#include "helpers.h"

static void Play(const char* move) { PlayGameMove(FindMove(move)); }

struct GameRecord : FreshEngine {};

TEST_F(GameRecord, UndoAndRemoveRestoreEarlierPositions) {
    LoadPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    const BoardSnapshot start = BoardSnapshot::Take();
    const PlyState startRow = plyState[1];
    Play("e1d1");
    Play("a8a1");  // captures the rook and gives check
    ASSERT_EQ(gameRecordTop, 2);
    EXPECT_TRUE(plyState[1].inCheck);
    ExecuteCommand("undo");
    EXPECT_EQ(gameRecordTop, 1);
    EXPECT_EQ(sideToMove, Black);
    EXPECT_EQ(plyState[1].materialBalance, 0);
    EXPECT_FALSE(plyState[1].inCheck);
    EXPECT_EQ(BoardFaults(1, Black), "");
    ExecuteCommand("undo");
    EXPECT_EQ(sideToMove, White);
    EXPECT_TRUE(BoardSnapshot::Take() == start);
    EXPECT_EQ(plyState[1].kingSquare[White], 4);
    EXPECT_EQ(plyState[1].castleRights, startRow.castleRights);
    EXPECT_EQ(plyState[1].hashKey, startRow.hashKey);
    ExecuteCommand("undo");  // nothing left to take back
    EXPECT_EQ(gameRecordTop, 0);
    Play("e1d1");
    ExecuteCommand("remove");  // fewer than two recorded moves
    EXPECT_EQ(gameRecordTop, 1);
}

TEST_F(GameRecord, TakeBackRestoresTheEnPassantSquareAndItsKey) {
    Play("e2e4");
    const PlyState afterE4 = plyState[1];
    Play("g8f6");
    ExecuteCommand("undo");
    EXPECT_EQ(plyState[1].epSquare, afterE4.epSquare);
    EXPECT_EQ(plyState[1].hashKey, afterE4.hashKey);
}

TEST_F(GameRecord, AFullRecordKeepsItsFirstPositions) {
    for (int i = 0; i < 250; i++)
        for (const char* move : {"g1f3", "g8f6", "f3g1", "f6g8"}) Play(move);
    EXPECT_EQ(gameRecordTop, GameRecordSize - 1);
    EXPECT_EQ(gameMoveCount, GameMovesSize + 1);  // the move list keeps its first 800 moves
    ExecuteCommand("remove");
    EXPECT_EQ(gameRecordTop, GameRecordSize - 3);
    EXPECT_EQ(BoardFaults(1, sideToMove), "");
}

TEST_F(GameRecord, NewGameResetsTheGame) {
    Play("e2e4");
    forceMode = true;
    postThinking = false;
    NewGame();
    EXPECT_EQ(gameRecordTop, 0);
    EXPECT_EQ(gameMoveCount, 1);
    EXPECT_FALSE(forceMode);
    EXPECT_TRUE(postThinking);
    EXPECT_EQ(sideToMove, White);
}

// A draw claim by insufficient material is made only where no sequence of legal moves ends in mate.
TEST_F(GameRecord, InsufficientMaterialClaimOnlyWhereMateIsImpossible) {
    struct Case {
        const char* fen;
        bool claim;
    };
    const Case cases[] = {
        {"8/8/4k3/8/8/2K5/8/8 w - -", true},      // king against king
        {"8/8/4k3/8/8/2K5/5N2/8 b - -", true},    // a knight
        {"8/8/4k3/8/8/2K5/8/3b4 w - -", true},    // a bishop
        {"8/1b6/4k3/8/8/2K5/8/5B2 w - -", true},  // bishops on light squares (b7, f1)
        {"8/8/4kb2/8/8/8/K7/2B5 b - -", true},    // bishops on dark squares (f6, c1)
        {"8/8/4kb2/8/8/2K5/8/5B2 w - -", false},  // bishops on squares of different colours
        {"8/8/4k3/5b2/7N/2K5/8/8 w - -", false},  // knight against bishop: a helpmate exists
        {"8/8/4kn2/8/8/2K5/5N2/8 w - -", false},  // knight against knight
        {"8/8/4k3/8/8/2K5/4NN2/8 w - -", false},  // two knights
        {"8/8/4k3/8/8/2K5/3BB3/8 w - -", false},  // two bishops
        {"8/8/4k3/8/8/2K5/3B4/8 w - -", true},   {"8/8/4k3/8/8/2K5/4P3/8 w - -", false},  // a pawn
        {"8/8/4k3/8/8/2K5/8/7R w - -", false},                                            // a rook
        {"8/8/4k3/8/8/2K5/8/7q w - -", false},                                            // a queen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        LoadPosition(c.fen);
        fiftyCount[0] = 0;
        EXPECT_EQ(MateImpossible(), c.claim);
        EXPECT_EQ(OutputOf(PrintDrawClaims), c.claim ? "1/2-1/2 {Insufficient Material}\n" : "");
    }
}
