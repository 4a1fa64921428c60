#include "control/uci.h"

#include "board/bitboards.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "control/x.h"
#include "eval/pawnev.h"
#include "helpers.h"
#include "knowledge/egtb.h"
#include "search/hash.h"

struct Uci : FreshEngine {};

TEST_F(Uci, Handshake) {
    const std::string output = RunEngine("Uci\nisready\nucinewgame\nsetoption name Nonsense value 3\nquit\n");
    EXPECT_EQ(output,
              "id name Kelvo 4.13.1\n"
              "id author Drelgan\n"
              "option name Hash type spin default  1 min 1 max 256\n"
              "option name Phash type spin default 4 min 1 max 8\n"
              "option name kelvoegtbpath type string default \\\n"
              "option name OwnBook type check default true\n"
              "uciok\n"
              "readyok\n"
              "Unknown command,ucinewgame\n");
}

TEST_F(Uci, OptionsKeepTablesPowersOfTwo) {
    ExecuteCommand("uci");
    EXPECT_EQ(hashBuckets, 32768u);
    EXPECT_EQ(pawnHashEntries, 262144u);
    struct Case {
        const char* line;
        std::uint32_t buckets;
        std::uint32_t pawnEntries;
    };
    const Case cases[] = {
        {"setoption name Hash value 64", 524288, 262144},
        {"setoption name PHash value 2", 524288, 131072},
        {"setoption name Hash value 3", 16384, 131072},  // rounded down to a power of two
        {"setoption name hash value 0", 8192, 131072},   // brought into 1..256
        {"setoption name Hash value 100000", 2097152, 131072},
        {"setoption name Phash value 0", 2097152, 65536},
        {"setoption name Hash value x", 2097152, 65536},  // not a number: nothing
        {"setoption name Hash", 2097152, 65536},
        {"setoption Hash value 4", 2097152, 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ExecuteCommand(c.line);
        EXPECT_EQ(hashBuckets, c.buckets);
        EXPECT_EQ(hashMask, c.buckets - 1);
        EXPECT_EQ(pawnHashEntries, c.pawnEntries);
        EXPECT_EQ(pawnHashMask, c.pawnEntries - 1);
    }
    ExecuteCommand("setoption name kelvoegtbpath value /data/tb");
    EXPECT_EQ(egtbPath, "/data/tb\\");
    ExecuteCommand("setoption name kelvoegtbpath value C:\\tb\\");
    EXPECT_EQ(egtbPath, "C:\\tb\\");
    AllocateHash(1024);
}

TEST_F(Uci, PositionAndGo) {
    ExecuteCommand("uci");
    ExecuteCommand("position startpos moves e2e4 e7e5");
    EXPECT_EQ(sideToMove, White);
    EXPECT_EQ(gameMoveCount, 3);
    EXPECT_EQ(gameRecordTop, 0);  // the list is not recorded for take-back
    EXPECT_EQ(PieceOn(SquareFromName("e4")), 1);
    EXPECT_EQ(PieceOn(SquareFromName("e5")), -1);
    ExecuteCommand("position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1 moves e1g1 e8d7 xx a1a2 h1h2");
    EXPECT_EQ(PieceOn(SquareFromName("g1")), 6);
    EXPECT_EQ(PieceOn(SquareFromName("d7")), -6);
    EXPECT_EQ(sideToMove, White);  // a1a2 is illegal: the rest of the list is skipped
    ExecuteCommand("position fen 8/8/8/8/8/8/8/8 w - - moves e2e4");
    EXPECT_EQ(BoardFaults(1, sideToMove), "");
    EXPECT_EQ(PieceOn(SquareFromName("e2")), 1);  // refused FEN: the start position stays, no moves
    ExecuteCommand("position startpos moves e2e4 e7e5 g1f3");
    ExecuteCommand("go wtime 60000 btime 30000 winc 500 binc 2000");
    EXPECT_EQ(timeLeft, 3000);
    EXPECT_EQ(timeIncrement, 2);
    EXPECT_EQ(timeMode, TimeModeIncrement);
    EXPECT_TRUE(engineToMove);
    ExecuteCommand("go movetime 2500");
    EXPECT_EQ(timeMode, TimeModeFixed);
    EXPECT_EQ(fixedMoveTime, 250);
    ExecuteCommand("go movetime 305");
    EXPECT_EQ(fixedMoveTime, 30);
    ExecuteCommand("go movetime 1000 movestogo 40 depth 6 infinite");
    EXPECT_EQ(timeMode, TimeModeSession);
    EXPECT_EQ(movesPerSession, 40);
    EXPECT_TRUE(depthLimited);
    EXPECT_EQ(depthLimit, 6);
    ExecuteCommand("go movestogo 0 btime 6000");
    EXPECT_EQ(timeMode, TimeModeIncrement);  // no moves to go is no session at all
    EXPECT_FALSE(depthLimited);              // the depth of the "go" before held for its search only
    EXPECT_FALSE(analysisRequested);
    ExecuteCommand("go depth 12");  // no clock: the depth alone ends the search
    EXPECT_EQ(timeMode, TimeModeFixed);
    EXPECT_EQ(fixedMoveTime, 8640000);
    EXPECT_TRUE(analysisRequested);  // searched, never answered from the book
    ExecuteCommand("position startpos");
    ExecuteCommand("ucinewgame");
    ExecuteCommand("go infinite");
    EXPECT_FALSE(depthLimited);
    EXPECT_EQ(timeMode, TimeModeFixed);
    EXPECT_EQ(fixedMoveTime, 1000);
    EXPECT_TRUE(analysisRequested);
    depthLimited = engineToMove = uciMode = analysisRequested = false;
    SetTimeDefaults();
}

TEST_F(Uci, GoAnswersWithBestmoveAndStopWaitsForIt) {
    const std::string output = RunEngine(
        "uci\nposition startpos moves e2e4 e7e5\ngo wtime 600000 btime 600000 depth 4\nstop\nisready\n"
        "position fen 7k/5Q2/6K1/8/8/8/8/8 w - - moves f7g7\ngo wtime 600000 btime 600000 depth 3\nquit\n");
    const std::size_t best = output.find("\nbestmove ");
    ASSERT_NE(best, std::string::npos) << output;
    const std::string move = output.substr(best + 10, output.find('\n', best + 1) - best - 10);
    EXPECT_EQ(move.size(), 4u);
    EXPECT_EQ(output.substr(output.find('\n', best + 1) + 1, 8), "readyok\n");  // stop gave no reply
    EXPECT_NE(output.find("info depth 4"), std::string::npos);
    // Mated: the search has no move, and the interface still gets its answer.
    EXPECT_EQ(output.substr(output.size() - 14), "bestmove 0000\n");
}

// Every searched move is preceded by an info line, even where the search ends before its first
// iteration's report: a depth limit below it, a single legal move, a clock that runs out at once.
TEST_F(Uci, EverySearchedMoveFollowsAnInfoLine) {
    const char* const searches[] = {
        "position startpos\ngo depth 2\n",
        "position fen k7/8/8/8/8/8/1q6/K7 w - - 0 1\ngo wtime 600000 btime 600000\n",
        "position fen r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 1\ngo wtime 100\n",
    };
    for (const char* search : searches) {
        SCOPED_TRACE(search);
        const std::string output = RunEngine(std::string("uci\n") + search + "quit\n");
        const std::size_t best = output.rfind("bestmove ");
        ASSERT_NE(best, std::string::npos) << output;
        const std::size_t before = output.rfind('\n', best - 2) + 1;
        EXPECT_EQ(output.substr(before, 5), "info ") << output;
        EXPECT_EQ(output.find("score", output.find("uciok")) == std::string::npos,
                  output.substr(before, 10) == "info time ");  // no score where no iteration ended
    }
}
