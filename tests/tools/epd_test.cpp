/*
 * Checks the EPD suite reader at two levels. The parser tests feed single lines to ParseEpdLine
 * and compare the result code, the stored moves and the FEN text, then pass a parsed position to
 * SolvesPosition. The run tests write a whole suite to disk, send it through EpdTestCommand and
 * compare the printed text, so message wording and line breaks are part of what they pin.
 */
#include "tools/epd.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "../search/searchtest.h"

// Writes each stored move as its kind number and target square, with a space after each: Nbd7
// gives "2d7 ". The origin hint and the capture sign leave no trace.
static std::string Targets(const EpdPosition& position) {
    std::string text;
    for (int i = 0; i < position.count; i++)
        text += std::to_string(position.best[i].kind) + std::string(SquareNames[position.best[i].target]) + " ";
    return text;
}

struct EpdParser : FreshEngine {};

TEST_F(EpdParser, BestMoveForms) {
    struct Case {
        const char* line;
        EpdLine kind;
        const char* targets;
    };
    // Only three moves are stored, yet later ones are still checked: a fourth Kf1 is dropped,
    // while a fourth O-O makes the line BadBestMove. "bm ;" is a tag without moves, but "bm;"
    // counts as no tag and gives EndOfSuite.
    const Case cases[] = {
        {"8/8/8 w - - bm Nbd7; id \"x\";", EpdLine::Position, "2d7 "},
        {"8/8/8 w - - bm exd5;", EpdLine::Position, "1d5 "},
        {"8/8/8 w - - bm Qd1+ Qe2;", EpdLine::Position, "5d1 5e2 "},
        {"8/8/8 w - - bm Rxb2 R1e2 e4 Kf1;", EpdLine::Position, "4b2 4e2 1e4 "},  // three kept
        {"8/8/8 w - - bm Nf3", EpdLine::Position, "2f3 "},                        // no ";" at all
        {"8/8/8 w - - bm O-O;", EpdLine::BadBestMove, ""},
        {"8/8/8 w - - bm e8=Q;", EpdLine::BadBestMove, ""},
        {"8/8/8 w - - bm Qd1 Qe2 Qf3 O-O;", EpdLine::BadBestMove, ""},
        {"8/8/8 w - - bm ; id \"x\";", EpdLine::NoBestMove, ""},
        {"8/8/8 w - - bm a", EpdLine::UnknownSquare, ""},
        {"8/8/8 w - - bm Ng", EpdLine::UnknownSquare, ""},
        {"8/8/8 w - - bm", EpdLine::EndOfSuite, ""},
        {"8/8/8 w - - bm;", EpdLine::EndOfSuite, ""},
        {"", EpdLine::EndOfSuite, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EpdPosition position;
        EXPECT_EQ(ParseEpdLine(c.line, position), c.kind);
        if (c.kind == EpdLine::Position) {
            EXPECT_EQ(Targets(position), c.targets);
            // The FEN is all the text before "bm", including the trailing space.
            EXPECT_EQ(position.fen, "8/8/8 w - - ");
        }
    }
}

TEST_F(EpdParser, SolvedByKindAndTarget) {
    LoadPosition("4k3/8/8/3p4/2P1P3/8/8/1N2K1N1 w - -");
    EpdPosition position;
    ASSERT_EQ(ParseEpdLine("x bm Nf3 exd5;", position), EpdLine::Position);
    EXPECT_TRUE(SolvesPosition(position, FindMove("g1f3")));
    EXPECT_TRUE(SolvesPosition(position, FindMove("c4d5")));  // any pawn to d5
    EXPECT_FALSE(SolvesPosition(position, FindMove("b1c3")));
    EXPECT_FALSE(SolvesPosition(position, FindMove("e1f2")));
    // Move 0 stands for no move and must not match a stored entry.
    EXPECT_FALSE(SolvesPosition(position, 0));
}

// Runs "epdtest" on a suite written to a fresh folder; the lines it prints, search lines left out.
static std::string RunSuite(const std::string& suite, const std::string& arguments) {
    // Non-empty arguments replace the whole command tail, so the suite just written is then not
    // the file named.
    PrepareSearch(StartPosition, 3);
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kelvo-epd-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "suite.epd";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // command opens the file.
    std::ofstream(file) << suite;
    const std::string line = "epdtest " + (arguments.empty() ? file.string() + " 1" : arguments);
    std::string output = OutputOf([&] { EpdTestCommand(line); });
    std::filesystem::remove_all(folder);
    return output;
}

struct EpdRun : FreshEngine {};

TEST_F(EpdRun, ReportsEachPositionAndTheSummary) {
    // A mark the best-move list may not hold ends the run before any search.
    EXPECT_EQ(RunSuite("6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#;\n", ""), "Error in BestMove tag!\n");

    // The first line also covers a "\r\n" ending. The second lists rook moves other than the mate
    // Ra8, so it stays unsolved. The empty line ends the run, which is why the summary counts 2
    // positions and not 3.
    const std::string twoAndAnEnd =
        "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8+; id \"mate\";\r\n"
        "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Rb1 Rc1 Rd1 Re1;\n"
        "\n"
        "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8;\n";
    const std::string output = RunSuite(twoAndAnEnd, "");
    EXPECT_NE(output.find("Solved!\nSolved 1 from 1\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Not Solved!\nSolved 1 from 2\n"), std::string::npos) << output;
    // Mates found at once take no whole second: the speed comes from the milliseconds, never a division by 0.
    EXPECT_NE(output.find("Tested 2 positions. Solved 1 positions. Searched "), std::string::npos) << output;
    EXPECT_NE(output.find(" nps\n"), std::string::npos);
}

TEST_F(EpdRun, BadCommandsAndFiles) {
    EXPECT_EQ(RunSuite("", "missing-file.epd 1"), "File not found!\n");
    EXPECT_EQ(RunSuite("", ""),
              "Tested 0 positions. Solved 0 positions. Searched 0 nodes on 0 seconds. Search speed- 0 nps\n");
    EXPECT_EQ(RunSuite("x bm ;\n", ""), "Not found any Bm tag!\n");
    EXPECT_EQ(RunSuite("x bm z9;\n", ""), "Error in BestMove tag!\n");
    EXPECT_EQ(RunSuite("x bm Nh9;\n", ""), "");  // an unknown square ends the run silently
    // The message is about the number, not about a file that can't be found.
    EXPECT_EQ(RunSuite("", "suite.epd two"),
              "epdtest: the seconds per position must be a whole number from 0 to 86400\n");
    EXPECT_EQ(RunSuite("", "suite.epd -1"),
              "epdtest: the seconds per position must be a whole number from 0 to 86400\n");
    EXPECT_EQ(OutputOf([] { EpdTestCommand("epdtest"); }),
              "epdtest: give the file name and the seconds per position\n");
    // The move itself parses, so the refusal comes from the board, which has no kings. Only the 17
    // characters of the prefix are compared, leaving the reason after it free to change.
    EXPECT_EQ(RunSuite("8/8/8/8/8/8/8/8 w - - bm Ka1;\n", "").substr(0, 17), "Illegal position:");
}
