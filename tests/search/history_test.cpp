#include "search/history.h"

#include <array>
#include <fstream>

#include "board/init.h"
#include "control/fen.h"
#include "helpers.h"
#include "movegen/captures.h"
#include "movegen/escape.h"
#include "movegen/genmoves.h"
#include "movegen/make.h"
#include "movegen/movebits.h"
#include "movegen/movetext.h"

struct History : FreshEngine {};

TEST_F(History, QuietCutoffsFillCountersAndKillers) {
    LoadPosition("4k3/8/8/3p4/4P3/8/8/4K1N1 w - -");
    ClearHistory();
    const Move quiet = FindMove("g1f3"), other = FindMove("e1d2"), capture = FindMove("e4d5");
    UpdateHistory(White, capture, 3, 5);
    EXPECT_EQ(HistoryWhite[FromToKey(capture)], 0);
    EXPECT_EQ(Killers[3][1], 0u);

    UpdateHistory(White, quiet, 3, 7);
    UpdateHistory(White, quiet, 3, 2);
    EXPECT_EQ(HistoryWhite[FromToKey(quiet)], 49 + 4);
    EXPECT_EQ(HistoryBlack[FromToKey(quiet)], 0);
    EXPECT_EQ(Killers[3][1], quiet);
    EXPECT_EQ(Killers[3][2], 0u);  // a repeated killer does not fill slot 2 with its copy

    UpdateHistory(White, other, 3, 1);
    EXPECT_EQ(Killers[3][1], other);
    EXPECT_EQ(Killers[3][2], quiet);

    // The counter belongs to the squares, whatever man makes the move.
    EXPECT_EQ(HistoryOf(White, (quiet & ~MovingKindMask) | MovingField(QueenType)), 53);

    plyState[7].hashMove = quiet;
    ClearHistory();
    EXPECT_EQ(HistoryOf(White, quiet), 0);
    EXPECT_EQ(Killers[3][1], 0u);
    EXPECT_EQ(plyState[7].hashMove, 0u);
}

struct MoveValidity : FreshEngine {};

TEST_F(MoveValidity, StoredMovesAgainstThePosition) {
    struct Case {
        const char* fen;
        const char* movedFen;
        const char* move;
        bool valid;
    };
    // Each move is taken from movedFen (where it was generated) and tested in fen.
    const Case cases[] = {
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4d5", true},
        {"4k3/8/8/3n4/4P3/8/8/4K3 w - -", "4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4d5", false},  // another victim
        {"4k3/8/8/8/4P3/8/8/4K3 w - -", "4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4d5", false},    // victim gone
        {"4k3/8/8/8/8/5p2/8/4K1N1 w - -", "4k3/8/8/8/8/8/8/4K1N1 w - -", "g1f3", false},    // to-square taken
        {"4k3/8/8/8/8/8/8/4K1B1 w - -", "4k3/8/8/8/8/8/8/4K1N1 w - -", "g1f3", false},      // another man
        {"4k3/8/8/8/8/4p3/4P3/4K3 w - -", "4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4", false},    // path blocked
        {"4k3/8/8/8/3p4/8/1B6/4K3 w - -", "4k3/8/8/8/8/8/1B6/4K3 w - -", "b2f6", false},    // line blocked
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", true},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - -", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", false},  // no en passant now
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", true},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1c1", true},
        {"r3k2r/8/8/8/8/8/7R/R3K3 w KQkq -", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", false},  // rook gone
        {"r3k2r/8/8/8/8/8/8/R3K2R w Q -", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", false},     // no right
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", true},
        {"r3k2r/8/8/4B3/8/8/8/R3K2R b KQkq -", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", true},   // b8 may be hit
        {"r3k2r/8/8/8/6B1/8/8/R3K2R b KQkq -", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", false},  // c8 attacked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.move);
        LoadPosition(c.movedFen);
        const Move move = FindMove(c.move);
        LoadPosition(c.fen);
        EXPECT_EQ(IsValidMove(sideToMove, move, 1), c.valid);
    }
    EXPECT_FALSE(IsValidMove(White, 0, 1));
}

// Every legal move the generators give, and every evasion, passes the validity test in its position.
TEST_F(MoveValidity, AcceptsEveryLegalGeneratedMove) {
    std::ifstream file(std::string(TestData) + "/perft.epd");
    ASSERT_TRUE(file);
    int positions = 0;
    for (std::string line; std::getline(file, line);) {
        if (SetupFromFen(line.substr(0, line.find(';'))) != nullptr) continue;
        positions++;
        const Side side = sideToMove;
        if (plyState[1].inCheck) GenerateEvasions(side, 1);
        else GenerateCaptures(side, 1);
        GenerateQuiet(side, 1);
        for (const auto* list : {CaptureList[1], QuietList[1]})
            for (Move i = 1; i <= list[0]; i++) {
                const bool legal = MakeMove(side, list[i], 1);
                UnmakeMove(side, list[i]);
                if (legal) {
                    EXPECT_TRUE(IsValidMove(side, list[i], 1)) << line << " move " << list[i];
                }
            }
    }
    EXPECT_GT(positions, 100);
}

// The generator and the validity test share one castling rule: a castling word is valid exactly when
// the generator gives it and the king does not land in check.
TEST_F(MoveValidity, CastlingAgreesWithTheGenerator) {
    static constexpr const char* Fens[] = {
        "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -",  // every castling free
        "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -",
        "r3k2r/8/8/8/8/8/8/R3K2R w Kq -",      // rights given up
        "r3k2r/8/8/8/4r3/8/8/R3K2R w KQkq -",  // the king in check
        "r3kr2/8/8/8/8/8/8/R3K2R w KQq -",     // the square the king passes attacked
        "r3k1r1/8/8/8/8/8/8/R3K2R w KQq -",    // the king's last square attacked
        "3rk2r/8/8/8/8/8/8/R3K2R w KQk -",     // d1 attacked
        "2r1k2r/8/8/8/8/8/8/R3K2R w KQk -",    // c1 attacked
        "1r2k2r/8/8/8/8/8/8/R3K2R w KQk -",    // b1 attacked: the king never crosses it
        "r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq -",  // the paths blocked
        "r3k2r/8/8/8/8/8/6B1/R3K2R b KQkq -",  // the a8 rook attacked: castling long is still allowed
        "r3k2r/8/8/8/8/6b1/8/R3K2R w KQkq -",  // a bishop's check from g3
        "r3k2r/3N4/8/8/8/8/8/R3K2R b KQkq -",  // a knight on d7 attacks f8 and b8
        "r3k2r/8/8/8/8/8/8/4K3 b kq -",
    };
    int valid = 0, refused = 0;
    for (const char* fen : Fens) {
        SCOPED_TRACE(fen);
        LoadPosition(fen);
        const Side side = sideToMove;
        GenerateQuiet(side, 1);
        const Move* list = QuietList[1];
        for (Move castling : side == White ? std::array{WhiteShortCastle, WhiteLongCastle}
                                           : std::array{BlackShortCastle, BlackLongCastle}) {
            bool generated = false;
            for (Move i = 1; i <= list[0]; i++) generated |= list[i] == castling;
            bool legal = false;
            if (generated) {
                legal = MakeMove(side, castling, 1);
                UnmakeMove(side, castling);
            }
            EXPECT_EQ(IsValidMove(side, castling, 1), legal) << MoveText(castling);
            (legal ? valid : refused)++;
        }
    }
    EXPECT_GT(valid, 0);
    EXPECT_GT(refused, 0);
}
