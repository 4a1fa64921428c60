#include "eval/eval.h"

#include <algorithm>
#include <cctype>

#include "eval/pawnev.h"
#include "evaltest.h"

struct Evaluation : FreshEngine {};

TEST_F(Evaluation, WholeScoresByCase) {
    static constexpr struct {
        const char* fen;
        int expected;  // for the side to move
    } Cases[] = {
        {StartPosition, 20},  // only the tempo: every other term cancels
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", 20},
        // Bare kings are drawn whoever moves.
        {"4k3/8/8/8/8/8/8/4K3 w - -", 0},
        {"4k3/8/8/8/8/8/8/4K3 b - -", 0},
        // Rook against king: 620 and the won-ending 1200, less half the centrality of e5 (15) and
        // three per step of king distance (12).
        {"8/8/8/4k3/8/8/8/R3K3 w - -", 1793},
        {"8/8/8/4k3/8/8/8/R3K3 b - -", -1753},
        // Bishop and knight: twice the corner table at the defending king, less ten per step, unscaled.
        {"7k/8/8/8/8/8/8/2B1KN2 w - -", 950},   // dark bishop: h8 is its corner (100)
        {"7k/8/8/8/8/8/8/4KB1N w - -", 790},    // light bishop: h8 is worth 20
        {"4k1n1/8/8/8/8/8/8/K2b4 b - -", 790},  // Black's light bishop drives the king to a1 (20)
        // Queens: 20 - 7 - 21 keeps the sign at 1, then scale 8/64 makes it 0.
        {"3qk3/8/8/8/8/8/8/3QK3 w - -", 0},
        // Two knights: 820 - 28 = 792, scaled by 8/64.
        {"4k3/8/8/8/8/8/8/1N2KN2 w - -", 99},
        // A pawn ending: the endgame sum 110 counts twice at phase 0.
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", 220},
        {"4k3/8/8/8/8/8/4P3/4K3 b - -", -180},
        // Opposite-coloured bishops halve the blend: 13 becomes 6.
        {"2b1k3/7p/8/8/8/8/P7/2B1K3 w - -", 6},
        {"3bk3/7p/8/8/8/8/P7/2B1K3 w - -", 7},        // bishops of one colour: no halving
        {"2b1k3/7p/8/8/8/8/PPPP4/2B1K3 w - -", 357},  // four pawns against one: no halving
        // Two rooks a side and a pawn: blend of 85 and 78 at phase 20.
        {"r3k2r/8/8/8/8/8/P7/R3K2R w - -", 80},
    };
    AllocatePawnHash(DefaultPawnHashEntries);
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.fen);
        EXPECT_EQ(FullEvaluation(c.fen), c.expected);
    }
}

TEST_F(Evaluation, PromotingTheLastPawnNeverLooksWorse) {
    AllocatePawnHash(DefaultPawnHashEntries);
    for (const char* kings :
         {"7k/4P3/8/8/8/8/8/K7", "k7/4P3/4K3/8/8/8/8/8", "8/4P3/8/8/8/8/k7/4K3", "8/k3P3/3K4/8/8/8/8/8"}) {
        SCOPED_TRACE(kings);
        std::string queened = kings;
        queened[queened.find('P')] = 'Q';
        const int pawn = FullEvaluation(std::string(kings) + " w - -");
        const int queen = -FullEvaluation(queened + " b - -");
        EXPECT_GT(queen, pawn);
    }
}

TEST_F(Evaluation, LazyExitsAtNullWindowsFarAway) {
    // Material and tempo 120; before the pieces the blend is 110; in full 80.
    LoadPosition("r3k2r/8/8/8/8/8/P7/R3K2R w - -");
    EXPECT_EQ(Evaluate(White, 1, 1000, 1001), 120);
    EXPECT_EQ(Evaluate(White, 1, -1001, -1000), 120);
    EXPECT_EQ(Evaluate(White, 1, 400, 401), 110);
    EXPECT_EQ(Evaluate(White, 1, 400, 402), 80);  // not a null window
    EXPECT_EQ(Evaluate(White, 1, 200, 201), 80);  // within reach
    // After 1.e4 Black sees material and tempo 20, though the full score differs.
    LoadPosition("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
    EXPECT_NE(Evaluate(Black, 1, -MateScore, MateScore), 20);
    EXPECT_EQ(Evaluate(Black, 1, 1000, 1001), 20);
    // Endgames are always evaluated in full.
    LoadPosition("4k3/8/8/8/8/8/4P3/4K3 w - -");
    EXPECT_EQ(Evaluate(White, 1, 1000, 1001), 220);
}

// The colour-mirrored twin: the board turned half round (square s to 63 - s) with the colours
// exchanged and the other side to move. No castling rights or en-passant square are kept.
static std::string MirrorFen(const std::string& fen) {
    std::string squares;
    for (char c : fen.substr(0, fen.find(' '))) {
        if (c == '/') continue;
        if (std::isdigit(static_cast<unsigned char>(c))) squares.append(c - '0', '.');
        else squares += c;
    }
    std::reverse(squares.begin(), squares.end());
    std::string board;
    for (int rank = 0; rank < 8; rank++) {
        int empty = 0;
        for (int file = 0; file < 8; file++) {
            const char c = squares[8 * rank + file];
            if (c == '.') {
                empty++;
                continue;
            }
            if (empty) board += static_cast<char>('0' + empty);
            empty = 0;
            board += std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                                 : static_cast<char>(std::toupper(c));
        }
        if (empty) board += static_cast<char>('0' + empty);
        if (rank < 7) board += '/';
    }
    const char side = fen[fen.find(' ') + 1] == 'w' ? 'b' : 'w';
    return board + ' ' + side + " - -";
}

TEST_F(Evaluation, MirroredTwinsScoreAlike) {
    static constexpr const char* Positions[] = {
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w - -",
        "r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w - -",
        "2r3k1/pp3ppp/4p3/3pP3/3P4/P4N2/1P3PPP/2R3K1 b - -",
        "8/5pk1/6p1/3P4/2K5/8/5PPP/8 w - -",
        "8/8/4k3/8/2P5/8/6K1/8 b - -",
        "4k3/B7/1p6/8/8/8/P7/4K3 w - -",
        "r4rk1/1b2qppp/p3p3/1p1nP3/3N4/1B3Q2/PPP2PPP/3RR1K1 w - -",
        "8/3k4/8/3p4/3P4/3K4/8/8 w - -",
        "6k1/5ppp/8/8/8/8/r4PPP/1R4K1 w - -",
        "7k/8/8/8/8/8/8/2B1KN2 w - -",
        "4k3/8/8/4P3/8/8/2r5/4K2R w - -",
        "2b1k3/7p/8/8/8/8/P7/2B1K3 b - -",
        "rnbq1rk1/ppp2ppp/3p1n2/4p3/1bPP4/2N1PN2/PP3PPP/R1BQKB1R w - -",
        "3r2k1/5ppp/8/8/8/8/5PPP/3R2K1 b - -",
    };
    AllocatePawnHash(DefaultPawnHashEntries);
    for (const char* fen : Positions) {
        const std::string twin = MirrorFen(fen);
        SCOPED_TRACE(std::string(fen) + " | " + twin);
        EXPECT_EQ(FullEvaluation(fen), FullEvaluation(twin));
    }
}

TEST_F(Evaluation, PawnHashHitsGiveTheFreshScore) {
    static constexpr const char* Positions[] = {
        StartPosition,
        "2r3k1/pp3ppp/4p3/3pP3/3P4/P4N2/1P3PPP/2R3K1 b - -",
        "8/5pk1/6p1/3P4/2K5/8/5PPP/8 w - -",
        "4k3/8/3p4/4P3/8/8/8/4K3 w - -",
    };
    AllocatePawnHash(DefaultPawnHashEntries);
    for (const char* fen : Positions) {
        SCOPED_TRACE(fen);
        NewGame();
        LoadPosition(fen);
        ClearPawnHash();
        const int fresh = Evaluate(sideToMove, 1, -MateScore, MateScore);
        const PawnHashEntry& entry = pawnHashTable[plyState[1].pawnKey & pawnHashMask];
        EXPECT_EQ(entry.key, plyState[1].pawnKey);
        EXPECT_EQ(Evaluate(sideToMove, 1, -MateScore, MateScore), fresh);
    }
}
