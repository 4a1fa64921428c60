#include "search/pv.h"

#include "control/gamerecord.h"
#include "helpers.h"
#include "movegen/make.h"
#include "search/think.h"

struct PrincipalVariation : FreshEngine {};

TEST_F(PrincipalVariation, UpdateJoinsTheMoveAndTheLineBelow) {
    pvTable[4][4] = 11;
    pvTable[4][5] = 12;
    pvEnd[4] = 5;
    UpdatePV(3, 10);
    EXPECT_EQ(pvEnd[3], 5);
    EXPECT_EQ(pvTable[3][3], 10u);
    EXPECT_EQ(pvTable[3][4], 11u);
    EXPECT_EQ(pvTable[3][5], 12u);
    pvEnd[4] = 3;  // an empty line below
    UpdatePV(3, 20);
    EXPECT_EQ(pvEnd[3], 3);
    EXPECT_EQ(pvTable[3][3], 20u);
}

// Plays the moves at game level, as the main loop and the protocols do.
static void PlayMoves(std::initializer_list<const char*> moves) {
    for (const char* move : moves) PlayGameMove(FindMove(move));
}

struct Repetition : FreshEngine {};

TEST_F(Repetition, GamePositionsRepeatOnlyWithinTheReversibleStretch) {
    LoadPosition(StartPosition);
    PlayMoves({"g1f3", "g8f6", "f3g1", "f6g8"});
    EXPECT_FALSE(GameRepetition());  // the second time the start position stands
    PlayMoves({"g1f3", "g8f6", "f3g1", "f6g8"});
    EXPECT_TRUE(GameRepetition());  // the third time

    // A pawn move in between: the earlier occurrences no longer count.
    LoadPosition(StartPosition);
    PlayMoves({"g1f3", "g8f6", "f3g1", "f6g8", "e2e3", "e7e6", "g1f3", "g8f6", "f3g1", "f6g8"});
    EXPECT_FALSE(GameRepetition());
}

// The keys leave castling rights out; to the arbiter the position with the right to castle is another
// one, so claiming its third occurrence there loses the game.
TEST_F(Repetition, AClaimCountsOnlyPositionsWithTheSameCastlingRights) {
    LoadPosition("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
    PlayMoves({"e1d1", "e8d8", "d1e1", "d8e8", "e1d1", "e8d8", "d1e1", "d8e8"});
    EXPECT_FALSE(GameRepetition());  // the third time by key, the second without the right to castle
    PlayMoves({"e1d1", "e8d8", "d1e1", "d8e8"});
    EXPECT_TRUE(GameRepetition());
    TakeBack(4);  // taking moves back restores what the claim counts
    EXPECT_FALSE(GameRepetition());
}

TEST_F(Repetition, SearchPathRepeatsAnEarlierPosition) {
    LoadPosition(StartPosition);
    rootFifty = GameKeySlot();
    const char* dance[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int ply = 1; ply <= 4; ply++) {
        keyHistory[rootFifty + ply - 1] = plyState[ply].hashKey;
        if (ply > 1) {
            EXPECT_FALSE(IsRepetition(ply));
        }
        sideToMove = (ply - 1) % 2;  // FindMove generates for the side to move
        ASSERT_TRUE(MakeMove(sideToMove, FindMove(dance[ply - 1], ply), ply));
    }
    keyHistory[rootFifty + 4] = plyState[5].hashKey;
    EXPECT_TRUE(IsRepetition(5));
    fiftyCount[4] = 3;  // as if the fourth move had been irreversible only three plies back
    EXPECT_FALSE(IsRepetition(5));
}

// A reversible stretch longer than the key window slides it: the keys stay inside keyHistory and
// recent repetitions are still seen.
TEST_F(Repetition, LongReversibleStretchesKeepTheirLatestKeys) {
    LoadPosition("4k3/8/8/8/8/8/8/R3K3 w - -");
    const char* cycle[] = {"a1a2", "e8d8", "a2a1", "d8e8"};
    for (int i = 0; i < 160; i++) PlayGameMove(FindMove(cycle[i % 4]));
    EXPECT_EQ(fiftyCount[0], 160);
    EXPECT_EQ(GameKeySlot(), KeyWindow);
    EXPECT_EQ(keyHistory[KeyWindow], plyState[1].hashKey);
    EXPECT_EQ(keyHistory[KeyWindow - 4], plyState[1].hashKey);
    EXPECT_TRUE(GameRepetition());

    // A search from here keeps its path inside keyHistory; past the fifty-move limit every line is a draw.
    postThinking = false;
    timeMode = TimeModeFixed;
    moveTimeBudget = 1 << 30;
    depthLimited = true;
    depthLimit = 6;
    EXPECT_NE(Think(), 0u);
    EXPECT_EQ(lastScore, 0);
}
