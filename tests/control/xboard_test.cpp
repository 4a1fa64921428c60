#include "control/xboard.h"

#include "board/bitboards.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "control/x.h"
#include "helpers.h"

struct Xboard : FreshEngine {};

TEST_F(Xboard, HandshakeReplies) {
    const std::string output = RunEngine("xboard\nprotover 2\nping 7\nxboard\nhelp\nperft 1\nucinewgame\nquit\n");
    EXPECT_EQ(output,
              " \n"
              "feature setboard=1\n"
              "feature ping=1\n"
              "feature myname=\"Kelvo 4.13.1\"\n"
              "feature done=1\n"
              "pong 7\n"
              "Unknown command,xboard\n"
              "Unknown command,help\n"
              "Unknown command,perft\n"
              "Unknown command,ucinewgame\n");
}

// Runs the lines in this process, as the interpreter receives them.
static void Commands(std::initializer_list<const char*> lines) {
    for (const char* line : lines) ExecuteCommand(line);
}

TEST_F(Xboard, TimeControls) {
    struct Case {
        const char* line;
        int mode;
        int left;
        int increment;
        int perSession;
    };
    const Case cases[] = {
        {"level 40 5 0", TimeModeSession, 30000, 0, 40},
        {"level 0 2:30 3", TimeModeIncrement, 15000, 3, 0},
        {"level 0 1 0.5", TimeModeIncrement, 6000, 0, 0},  // fractional increment cut to whole seconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Commands({"xboard", "sd 5", c.line});
        EXPECT_EQ(timeMode, c.mode);
        EXPECT_EQ(timeLeft, c.left);
        EXPECT_EQ(timeIncrement, c.increment);
        EXPECT_EQ(movesPerSession, c.perSession);
        EXPECT_EQ(movesLeft, c.perSession);
        EXPECT_FALSE(depthLimited);
    }
    Commands({"level 40 5", "level x 5 0", "level 40 5:xx 0", "st", "sd", "time", "time abc", "sd -3"});
    EXPECT_EQ(timeLeft, 6000);  // incomplete or malformed arguments change nothing
    EXPECT_FALSE(depthLimited);
    Commands({"st 7", "time 1234", "sd 9"});
    EXPECT_EQ(timeMode, TimeModeFixed);
    EXPECT_EQ(fixedMoveTime, 700);
    EXPECT_EQ(timeLeft, 1234);
    EXPECT_TRUE(depthLimited);
    EXPECT_EQ(depthLimit, 9);
    SetTimeDefaults();
}

// "st" takes seconds as a decimal number, kept in hundredths; a bad argument keeps the setting as it was.
TEST_F(Xboard, FixedTimeInHundredths) {
    const struct {
        const char* line;
        int fixed;  // centiseconds after the line, from 300 before it
    } cases[] = {
        {"st 1", 100},     {"st 1.0", 100},  {"st 0.5", 50},  {"st .25", 25},          {"st 2.999", 299},
        {"st 0", 0},       {"st 30 ", 3000}, {"st abc", 300}, {"st -1", 300},          {"st 1.x", 300},
        {"st 1.2.3", 300}, {"st .", 300},    {"st", 300},     {"st 99999999999", 300}, {"st 1e3", 300},
    };
    Commands({"xboard"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Commands({"level 0 5 0", "st 3"});
        ExecuteCommand(c.line);
        EXPECT_EQ(fixedMoveTime, c.fixed);
        EXPECT_EQ(timeMode, TimeModeFixed);
    }
    SetTimeDefaults();
}

TEST_F(Xboard, EditModeBuildsThePositionAndItsRights) {
    Commands({"xboard", "new", "edit", "#", "Ke1", "Rh1", "Pa2", "Xb3", "c", "Ke8", "."});
    EXPECT_FALSE(editMode);
    EXPECT_EQ(sideToMove, Black);
    EXPECT_EQ(plyState[1].castleRights, 1);
    EXPECT_EQ(plyState[1].epSquare, 0);
    EXPECT_EQ(PopCount(Occupied), 4);
    EXPECT_EQ(BoardFaults(1, Black), "");
    EXPECT_EQ(keyHistory[0], plyState[1].hashKey);
    // A position that cannot be played is refused and the one from before comes back.
    const BoardSnapshot before = BoardSnapshot::Take();
    Commands({"edit", "#", "Ke1", "."});
    EXPECT_TRUE(BoardSnapshot::Take() == before);
    EXPECT_EQ(sideToMove, Black);
    EXPECT_EQ(BoardFaults(1, Black), "");
    // A placement on an occupied square replaces the man there.
    Commands({"edit", "Qe1", "Ke2", "."});
    EXPECT_EQ(BoardFaults(1, White), "");
}

// Whatever arrives while editing, the game position stays one that set-up accepts: the men being
// placed are not on the board that is searched, evaluated and played on until "." accepts them.
TEST_F(Xboard, EditingNeverLeavesAnUnplayableBoard) {
    struct Case {
        std::initializer_list<const char*> lines;
        const char* fen;
    };
    const Case cases[] = {
        // A second "edit" while editing: the empty board is still refused.
        {{"xboard", "new", "edit", "#", "edit", "."}, StartPosition},
        // Men placed but never accepted: the game goes on from the position set up during editing.
        {{"xboard", "new", "edit", "c", "setboard 4kb2/4p3/5ppr/p6p/7q/1P3P2/2K1P1P1/1R3BR1 b - - 0 21", "Pb1"},
         "4kb2/4p3/5ppr/p6p/7q/1P3P2/2K1P1P1/1R3BR1 b - -"},
        // A second "edit" goes on with the men placed so far.
        {{"xboard", "new", "edit", "#", "Ke1", "edit", "c", "Ke8", "c", "."}, "4k3/8/8/8/8/8/8/4K3 w - -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.lines.begin());
        Commands(c.lines);
        EXPECT_EQ(GamePositionFaults(), "");
        const BoardSnapshot now = BoardSnapshot::Take();
        LoadPosition(c.fen);
        EXPECT_TRUE(BoardSnapshot::Take() == now);
        editMode = false;
    }
}

TEST_F(Xboard, EditSequencesSearchPlayablePositions) {
    const std::string empty = RunEngine("xboard\nedit\n#\nedit\n.\nsd 3\ngo\nquit\n");
    EXPECT_NE(empty.find("tellusererror Illegal position"), std::string::npos) << empty;
    EXPECT_NE(empty.find("move "), std::string::npos) << empty;
    const std::string pawn = RunEngine(
        "xboard\nedit\nc\nsetboard 4kb2/4p3/5ppr/p6p/7q/1P3P2/2K1P1P1/1R3BR1 b - - 0 21\nPb1\nsd 3\ngo\nquit\n");
    EXPECT_NE(pawn.find("move "), std::string::npos) << pawn;
}

// "white" and "black" hand over the move only when the other king is not left in check.
TEST_F(Xboard, SideToMoveCommands) {
    Commands({"xboard", "setboard 4k3/8/8/8/8/8/8/R3K3 w Q -", "black"});
    EXPECT_EQ(sideToMove, Black);
    EXPECT_EQ(GamePositionFaults(), "");
    Commands({"setboard 4k3/8/8/8/8/8/8/4K2R b - -", "white"});
    EXPECT_EQ(sideToMove, White);
    EXPECT_EQ(GamePositionFaults(), "");
    Commands({"setboard 4k3/4R3/8/8/8/8/8/4K3 b - -", "white"});  // Black is in check: White cannot move
    EXPECT_EQ(sideToMove, Black);
    EXPECT_EQ(GamePositionFaults(), "");
}

TEST_F(Xboard, OpponentMovesAreCheckedAndPlayed) {
    Commands({"xboard", "new", "force", "e2e4", "e7e5", "g1f3"});
    EXPECT_EQ(gameRecordTop, 3);
    EXPECT_EQ(gameMoveCount, 4);
    EXPECT_EQ(sideToMove, Black);
    EXPECT_FALSE(engineToMove);
    const BoardSnapshot before = BoardSnapshot::Take();
    for (const char* bad : {"e2e4", "a7a1", "e8e6", "b8b6", "h7h5x", "e1g1", "d7d5d"}) {
        SCOPED_TRACE(bad);
        ExecuteCommand(bad);
        EXPECT_TRUE(BoardSnapshot::Take() == before);
        EXPECT_EQ(gameRecordTop, 3);
    }
    Commands({"remove"});
    EXPECT_EQ(gameRecordTop, 1);
    EXPECT_EQ(sideToMove, Black);
    Commands({"new", "undo"});
    EXPECT_EQ(gameRecordTop, 0);
}

TEST_F(Xboard, PromotionLettersAndIllegalMoveReply) {
    const std::string output =
        RunEngine("xboard\nsetboard 4k3/1P6/8/8/8/8/8/4K3 w - -\nforce\nb7b8n\nundo\nb7b8\nundo\nb7b8k\ne2e4\nquit\n");
    EXPECT_EQ(output, " \n1/2-1/2 {Insufficient Material}\nIllegal move: b7b8k\nIllegal move: e2e4\n");
    Commands({"xboard", "setboard 4k3/1P6/8/8/8/8/8/4K3 w - -", "force", "b7b8n"});
    EXPECT_EQ(PieceOn(SquareFromName("b8")), 2);
    Commands({"undo", "b7b8"});
    EXPECT_EQ(PieceOn(SquareFromName("b8")), 5);
}

TEST_F(Xboard, DrawClaimsAfterTheOpponentsMove) {
    const std::string output = RunEngine(
        "xboard\nforce\ng1f3\ng8f6\nf3g1\nf6g8\ng1f3\ng8f6\nf3g1\nf6g8\n"
        "setboard 4k3/8/8/8/8/8/4p3/4KB2 w - -\ne1e2\nquit\n");
    EXPECT_EQ(output, " \n1/2-1/2 {Repetition}\n1/2-1/2 {Insufficient Material}\n");
}

TEST_F(Xboard, EngineAnswersMovesAndForceHoldsIt) {
    const std::string output = RunEngine("xboard\nnew\nsd 3\nforce\ne2e4\ngo\nd2d4\nquit\n");
    const std::size_t first = output.find("move ");
    ASSERT_NE(first, std::string::npos) << output;
    const std::size_t second = output.find("move ", first + 1);
    ASSERT_NE(second, std::string::npos) << output;  // after go, the opponent's move is answered
    EXPECT_EQ(output.find("Illegal move"), std::string::npos) << output;
}
