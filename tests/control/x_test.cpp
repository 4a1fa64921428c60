/*
 * Tests the interpreter from two sides. ExecuteCommand runs a line in this process, so the
 * engine's flags can be read straight after it, while RunEngine takes a whole script and returns
 * the text to compare. PerftLines drops the timing, which differs between runs, leaving exact node
 * counts.
 */
#include "control/x.h"

#include "helpers.h"

struct Interpreter : FreshEngine {};

TEST_F(Interpreter, EmptyLinesKeepTheMoveFlagAndWordsClearIt) {
    engineToMove = true;
    ExecuteCommand("");
    EXPECT_TRUE(engineToMove);
    ExecuteCommand("stop");
    EXPECT_FALSE(engineToMove);
    ExecuteCommand("quit");
    // The stop above cleared engineToMove, so quit itself must have set it again.
    EXPECT_TRUE(engineToMove && quitRequested && !forceMode);
}

struct Console : FreshEngine {};

TEST_F(Console, HelpAndUnknownWords) {
    // The second help follows quit and must print nothing; random, ?, the empty line and stop are
    // silent too.
    const std::string output = RunEngine("help\nfoo\nQuit\nrandom\n?\n\nstop\nquit\nhelp\n");
    EXPECT_EQ(output,
              "          help                                  - this screen\n"
              "          xboard                                - xboard mode\n"
              "          setboard <FEN>                        - set pieses on board\n"
              "          perft <N>                             - calculate perfomance\n"
              "          epdtest <filename.epd> <time on move> - Run test suite\n"
              "Unknown command,foo\n"
              "Unknown command,Quit\n");
}

// The perft line with its timing figures cut off.
static std::string PerftLines(const std::string& output) {
    std::string lines;
    // The 6 is the length of " nodes"; at++ steps past the match so the next find cannot return it
    // again.
    for (std::size_t at = 0; (at = output.find("Depth-", at)) != std::string::npos; at++)
        lines += output.substr(at, output.find(" nodes", at) - at + 6) + "\n";
    return lines;
}

TEST_F(Console, PerftAndSetboard) {
    const std::string output = RunEngine(
        "perft 3\n"
        "setboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\n"
        "perft 2\n"
        "setboard 8/8/8/8/8/8/8/8 w - -\n"
        "perft 1\n"
        "setboard R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - -\n"
        "perft 2\n"
        "quit\n");
    // The 48 belongs to the position set before the refused FEN, so a refusal leaves the board as
    // it was.
    EXPECT_EQ(PerftLines(output), "Depth-3  8902 nodes\nDepth-2  2039 nodes\nDepth-1  48 nodes\nDepth-2  99 nodes\n");
    EXPECT_NE(output.find("Illegal position: White must have exactly one king\n"), std::string::npos);
    // The whole perft line: seconds and knps right-aligned in nine characters.
    const std::size_t line = output.find("Depth-3  8902 nodes");
    const std::string text = output.substr(line, output.find('\n', line) - line);
    EXPECT_EQ(text.size(), std::string("Depth-3  8902 nodes").size() + 9 + 9 + 9 + 5);
    EXPECT_EQ(text.substr(text.size() - 5), " knps");
}

TEST_F(Console, PerftRefusesDepthsOutsideItsTables) {
    const std::string output = RunEngine("perft\nperft x\nperft 0\nperft -3\nperft 50\nperft 99999999999\nperft 1\n");
    const std::string refusal = "perft: the depth must be a whole number from 1 to 49\n";
    std::string expected;
    // Missing, non-numeric, zero, negative and too large depths each draw one refusal; the seventh
    // line still runs.
    for (int i = 0; i < 6; i++) expected += refusal;
    EXPECT_EQ(output.substr(0, expected.size()), expected);
    EXPECT_EQ(PerftLines(output), "Depth-1  20 nodes\n");
}

TEST_F(Console, LongLinesAndTheEndOfInput) {
    const std::string longWord(200000, 'x');
    const std::string output = RunEngine(longWord + "\nsetboard " + std::string(5000, '8') + "\nperft 1");
    EXPECT_EQ(output.substr(0, 16), "Unknown command,");
    // A second match would mean the long word's tail had been taken for another command.
    EXPECT_EQ(output.find("Unknown command,", 16), std::string::npos);
    EXPECT_EQ(PerftLines(output), "Depth-1  20 nodes\n");  // the cut-off FEN was refused
}
