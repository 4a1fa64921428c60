/*
 * Checks the generator of replies to check against the ordinary generators. Each position is
 * loaded at ply 1, its capture and quiet rows are reduced to legal moves by making and unmaking
 * them, and together they must equal the legal evasions. GenerateEvasions puts captures and quiet
 * moves alike into CaptureList[1], the row GenerateCaptures fills too, so the reference is copied
 * out first.
 */
#include "movegen/escape.h"

#include <algorithm>
#include <vector>

#include "board/attacks.h"
#include "helpers.h"
#include "movegen/captures.h"
#include "movegen/genmoves.h"
#include "movegen/make.h"

// The legal moves of a list row, sorted, found by making each one.
static std::vector<Move> LegalOf(const Move* list, Side side) {
    std::vector<Move> legal;
    for (Move i = 1; i <= list[0]; i++) {
        if (MakeMove(side, list[i], 1)) legal.push_back(list[i] & ~CapturedKindMask);  // captured kind aside
        // Needed after a refusal too: MakeMove changes the board even when it returns false.
        UnmakeMove(side, list[i]);
    }
    // Sorting takes the generators' order out of the comparison but keeps duplicates, so a move
    // listed twice still shows.
    std::sort(legal.begin(), legal.end());
    return legal;
}

struct Evasions : FreshEngine {};

TEST_F(Evasions, GiveExactlyTheLegalMovesWhenInCheck) {
    const char* checks[] = {
        "4r1k1/8/8/8/8/8/4K3/8 w - -",                                // rook along the file
        "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -",  // mate: nothing
        "4k3/8/8/2Pp4/4K3/8/8/8 w - d6",                              // en passant takes the checker
        "4k3/8/8/8/8/5n2/8/4K2r w - -",                               // double check: king moves only
        "4k3/8/8/8/8/8/5p2/4KR2 w - -",
        "2r1k3/1P6/8/8/8/8/8/2K5 w - -",  // capture-promotion of the checker
        "4k3/8/8/8/8/8/8/r3K3 w - -",
        "3k4/8/8/4b3/8/8/8/K1R2N2 w - -",  // interpose on the diagonal
        "8/8/8/7k/5pP1/8/8/K7 b - g3",     // en passant takes the checker
    };
    for (const char* fen : checks) {
        SCOPED_TRACE(fen);
        LoadPosition(fen);
        const Side side = sideToMove;
        ASSERT_TRUE(plyState[1].inCheck);
        GenerateCaptures(side, 1);
        std::vector<Move> expected = LegalOf(CaptureList[1], side);
        GenerateQuiet(side, 1);
        const std::vector<Move> quiet = LegalOf(QuietList[1], side);
        expected.insert(expected.end(), quiet.begin(), quiet.end());
        std::sort(expected.begin(), expected.end());
        const int captures = GenerateEvasions(side, 1);
        EXPECT_EQ(LegalOf(CaptureList[1], side), expected);
        int flagged = 0;
        // The return value must count just the moves with CaptureFlag, not the whole row.
        for (Move i = 1; i <= CaptureList[1][0]; i++) flagged += (CaptureList[1][i] & CaptureFlag) != 0;
        EXPECT_EQ(captures, flagged);
    }
}

// The row is read unfiltered here. The king on e2 has eight neighbours; the rook on e8 covers e3
// and, behind the king, e1, which leaves six. With the king still standing as a blocker, e1 would
// look free.
TEST_F(Evasions, RaysRunThroughTheLiftedKing) {
    LoadPosition("4r1k1/8/8/8/8/8/4K3/8 w - -");
    GenerateEvasions(White, 1);
    std::vector<int> targets;
    for (Move i = 1; i <= CaptureList[1][0]; i++) targets.push_back(ToSquare(CaptureList[1][i]));
    for (const char* banned : {"e1", "e3"})
        EXPECT_EQ(std::count(targets.begin(), targets.end(), SquareFromName(banned)), 0) << banned;
    EXPECT_EQ(targets.size(), 6u);
}

TEST_F(Evasions, EnPassantCaptureOfTheCheckingPawnAndPromotions) {
    LoadPosition("4k3/8/8/2Pp4/4K3/8/8/8 w - d6");
    int captures = GenerateEvasions(White, 1);
    bool found = false;
    for (Move i = 1; i <= CaptureList[1][0]; i++)
        if (CaptureList[1][i] & EnPassantFlag) {
            found = true;
            EXPECT_EQ(CapturedKind(CaptureList[1][i]), 0);
        }
    EXPECT_TRUE(found);
    EXPECT_GE(captures, 1);
    LoadPosition("2r1k3/1P6/8/8/8/8/8/2K5 w - -");
    captures = GenerateEvasions(White, 1);
    int promotions = 0;
    for (Move i = 1; i <= CaptureList[1][0]; i++) promotions += (CaptureList[1][i] & PromotionFlag) != 0;
    // The pawn takes on c8 with four choices of piece. Pushing to b8 would leave the check on the
    // c-file, so promotions and captures are both four.
    EXPECT_EQ(promotions, 4);
    EXPECT_EQ(captures, 4);
}

TEST_F(Evasions, PinTest) {
    LoadPosition("4r1k1/8/8/8/4N3/8/8/4K3 w - -");
    EXPECT_TRUE(IsPinned(White, SquareFromName("e1"), SquareFromName("e4")));
    LoadPosition("4b1k1/8/8/8/4N3/8/8/4K3 w - -");
    // A bishop on e8 does not attack along the file, so nothing pins the knight.
    EXPECT_FALSE(IsPinned(White, SquareFromName("e1"), SquareFromName("e4")));
    LoadPosition("4r1k1/8/8/8/4N3/4P3/8/4K3 w - -");
    // The pawn on e3 is a second blocker, so moving the knight exposes nothing.
    EXPECT_FALSE(IsPinned(White, SquareFromName("e1"), SquareFromName("e4")));
}
