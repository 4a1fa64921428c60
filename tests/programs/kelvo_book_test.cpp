// The book builder kelvo-book, run as a program in a fresh temporary folder.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "helpers.h"

namespace fs = std::filesystem;

// Tricky SAN: comments, nested variations, NAGs, move numbers with dots, castling both ways (also
// written with zeros), disambiguation by square, file and rank, en passant, promotion with and without
// "=", an under-promotion; then games that cannot be used.
static constexpr const char* Fixture = R"([Event "Castling both ways, disambiguation by square and file"]
[Result "1-0"]

1. e4 {best by test} e5 (1... c5 2. Nf3 (2. c3 d5) d6) 2. Ng1f3 $1 Nc6 ; the rest of the line
3. Bc4!? Bc5 4. O-O d6 5. d3 Bg4 6. Nbd2 Qd7 7. h3 O-O-O 1-0

[Event "En passant, promotion, castling with zeros"]
[Result "0-1"]
1. e4 Nf6 2. e5 d5 3. exd6 e6 4. dxc7 Qd7 5. cxb8Q Rxb8 6. d4 Bd6 7. Nf3 0-0 0-1

[Event "Disambiguation by rank"]
1. Nf3 d5 2. Nd4 e5 3. Nb5 a6 4. N5c3 *

[Event "Under-promotion"]
1. e4 d5 2. exd5 c6 3. dxc6 Nf6 4. cxb7 Nbd7 5. bxa8=N e5 1/2-1/2

[Event "Illegal"]
1. e4 e5 2. Ke3 *

[Event "Unreadable"]
1. e4 e5 2. Nf3 Nc6 3. Bb5 zz9 *

[Event "Unclosed"]
1. d4 (1. e4 d5 2. Nf3 *

[FEN "8/8/8/8/8/8/8/K6k w - - 0 1"]
1. Kb2 *
)";

static constexpr const char* Skips =
    "games.pgn:17: game 5 skipped: illegal move Ke3 at ply 3\n"
    "games.pgn:20: game 6 skipped: unreadable move zz9 at ply 6\n"
    "games.pgn:23: game 7 skipped: variation never closed\n"
    "games.pgn:26: game 8 skipped: starts from a set-up position\n";

namespace {

class KelvoBook : public FreshEngine {
protected:
    const fs::path folder = fs::temp_directory_path() / ("kelvo-book-tool-" + std::to_string(getpid()));
    std::string output, errors;

    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write("games.pgn", Fixture);
    }
    void TearDown() override { fs::remove_all(folder); }

    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name, std::ios::openmode mode = std::ios::binary) {
        std::ifstream file(folder / name, mode);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    // Runs the builder in the folder; its exit status, with its output in output and errors.
    int Run(const std::string& arguments) {
        const fs::path engine(KelvoBinary);
        const fs::path tool = engine.parent_path() / ("kelvo-book" + engine.extension().string());
        const int status = RunInFolder(folder, tool, arguments + " > out.txt 2> err.txt");
        // Its reports are text, with the system's line endings.
        output = Read("out.txt", std::ios::in);
        errors = Read("err.txt", std::ios::in);
        return status;
    }
};

}  // namespace

TEST_F(KelvoBook, TurnsGamesIntoLinesAndSaysWhatItSkipped) {
    ASSERT_EQ(Run("-p 40 -o out.bk games.pgn"), 0) << errors;
    EXPECT_EQ(output, std::string(Skips) + "games read: 8\ngames skipped: 4\nlines written: 4 (91 bytes) to out.bk\n");
    const std::string expected{0,
                               // e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 d7d6 d2d3 c8g4 b1d2 d8d7 h2h3 e8c8
                               52, 54, 57, 55, 71, 63, 28, 36, 61, 34, 68, 35, 51, 71, 47, 46, 42, 43, 38, 74, 21, 42,
                               48, 47, 82, 83, 58, 38, 0,
                               // e2e4 g8f6 e4e5 d7d5 e5d6 e7e6 d6c7 d8d7 c7b8 a8b8 d2d4 f8d6 g1f3 e8g8
                               52, 54, 78, 66, 54, 55, 47, 45, 55, 46, 57, 56, 46, 37, 48, 47, 37, 28, 18, 28, 42, 44,
                               68, 46, 71, 63, 58, 78, 0,
                               // g1f3 d7d5 f3d4 e7e5 d4b5 a7a6 b5c3
                               71, 63, 47, 45, 63, 44, 57, 55, 44, 25, 17, 16, 25, 33, 0,
                               // e2e4 d7d5 e4d5 c7c6 d5c6 g8f6 c6b7 b8d7, cut before the under-promotion
                               52, 54, 47, 45, 54, 45, 37, 36, 45, 36, 78, 66, 36, 27, 28, 47, 0};
    EXPECT_EQ(Read("out.bk"), expected);

    ASSERT_EQ(Run("--dump out.bk"), 0) << errors;
    EXPECT_EQ(output,
              "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 d7d6 d2d3 c8g4 b1d2 d8d7 h2h3 e8c8\n"
              "e2e4 g8f6 e4e5 d7d5 e5d6 e7e6 d6c7 d8d7 c7b8 a8b8 d2d4 f8d6 g1f3 e8g8\n"
              "g1f3 d7d5 f3d4 e7e5 d4b5 a7a6 b5c3\n"
              "e2e4 d7d5 e4d5 c7c6 d5c6 g8f6 c6b7 b8d7\n");
}

TEST_F(KelvoBook, PlyLimitCopiesRareLinesAndResults) {
    struct Case {
        const char* arguments;
        const char* summary;
        const char* dump;
    };
    const Case cases[] = {
        // The unreadable move of game 6 comes after the limit.
        {"-p 3 games.pgn", "games read: 8\ngames skipped: 3\nlines written: 5 (36 bytes) to book.bk\n",
         "e2e4 e7e5 g1f3\ne2e4 g8f6 e4e5\ng1f3 d7d5 f3d4\ne2e4 d7d5 e4d5\ne2e4 e7e5 g1f3\n"},
        {"-c 2 -p 1 games.pgn", "games read: 8\ngames skipped: 2\nlines written: 12 (37 bytes) to book.bk\n",
         "e2e4\ne2e4\ne2e4\ne2e4\ng1f3\ng1f3\ne2e4\ne2e4\ne2e4\ne2e4\ne2e4\ne2e4\n"},
        {"--min-games 2 games.pgn",
         "games read: 8\ngames skipped: 4\nlines dropped, shared by fewer than 2 games: 1\n"
         "lines written: 3 (10 bytes) to book.bk\n",
         "e2e4\ne2e4\ne2e4\n"},
        {"--side white games.pgn",
         "games read: 8\ngames skipped: 2\ngames left out, not won or drawn by white: 4\n"
         "lines written: 2 (47 bytes) to book.bk\n",
         "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 d7d6 d2d3 c8g4 b1d2 d8d7 h2h3 e8c8\n"
         "e2e4 d7d5 e4d5 c7c6 d5c6 g8f6 c6b7 b8d7\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_EQ(Run(c.arguments), 0) << errors;
        EXPECT_EQ(output.substr(output.find("games read")), c.summary);
        ASSERT_EQ(Run("--dump book.bk"), 0) << errors;
        EXPECT_EQ(output, c.dump);
    }
}

TEST_F(KelvoBook, DumpShowsBadBytesOfABrokenBook) {
    // A line of odd length, a byte that is no square code, and a last line without its zero byte.
    Write("broken.bk", std::string{0, 52, 54, 53, 0, 19, 54, 0, 42, 44});
    ASSERT_EQ(Run("--dump broken.bk"), 0) << errors;
    EXPECT_EQ(output, "e2e4 ??\n??\nd2d4\n");
    EXPECT_EQ(Run("--dump missing.bk"), 1);
    EXPECT_EQ(errors, "kelvo-book: cannot read the book missing.bk\n");
}

TEST_F(KelvoBook, AFailedBuildLeavesTheOldBook) {
    Write("book.bk", "old");
    Write("bad.pgn", "1. e4 e5 2. Ke3 *\n");
    EXPECT_EQ(Run("bad.pgn"), 1);
    EXPECT_EQ(errors, "kelvo-book: no lines to write; book.bk left as it was\n");
    EXPECT_EQ(Run("-o missing/book.bk games.pgn"), 1);
    EXPECT_EQ(errors, "kelvo-book: cannot write missing/book.bk.part; missing/book.bk left as it was\n");
    EXPECT_EQ(Read("book.bk"), "old");
    const std::pair<const char*, const char*> refused[] = {
        {"", "kelvo-book: no PGN file given\n"},
        {"-p 0 games.pgn", "kelvo-book: the ply limit must be a whole number from 1 to 800\n"},
        {"-p 20x games.pgn", "kelvo-book: the ply limit must be a whole number from 1 to 800\n"},
        {"-s red games.pgn", "kelvo-book: the side must be white or black\n"},
        {"games.pgn -c", "kelvo-book: -c needs a value\n"},
        {"--frobnicate games.pgn", "kelvo-book: unknown option --frobnicate\n"},
        {"missing.pgn", "kelvo-book: cannot read missing.pgn\n"},
    };
    for (const auto& [arguments, reason] : refused) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Run(arguments), 1);
        EXPECT_EQ(errors.substr(0, errors.find('\n') + 1), reason);
    }
    EXPECT_EQ(Read("book.bk"), "old");
}

// The lines after "uciok".
static std::vector<std::string> LinesAfterUciOk(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream text(output.substr(output.find("uciok\n") + 6));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

TEST_F(KelvoBook, TheEnginePlaysFromTheDefaultBookUntilTheGameLeavesIt) {
    const fs::path source = fs::path(SourceFolder) / "book" / "openings.pgn";
    ASSERT_EQ(Run("--copies 2 \"" + source.string() + "\""), 0) << errors;
    const std::vector<std::string> lines =
        LinesAfterUciOk(RunEngine("uci\nposition startpos\ngo\nposition startpos moves e2e4 e7e5\ngo\n"
                                  "position startpos moves a2a3\ngo depth 3\nquit\n",
                                  {(folder / "book.bk").string()}));
    ASSERT_GE(lines.size(), 8u);
    // Book moves come at once, each announced and scored at depth 0, without search lines; every line of
    // 1. e4 e5 goes on with 2. Nf3.
    const std::string firstMoves[] = {"e2e4", "d2d4", "c2c4", "g1f3"};
    const std::string first = lines[2].substr(lines[2].find(' ') + 1);
    EXPECT_NE(std::find(std::begin(firstMoves), std::end(firstMoves), first), std::end(firstMoves)) << lines[2];
    EXPECT_EQ(lines[0], "info string book move " + first);
    EXPECT_TRUE(lines[1].starts_with("info depth 0 ") && lines[1].ends_with(" pv " + first + " ")) << lines[1];
    EXPECT_EQ(lines[3], "info string book move g1f3");
    EXPECT_TRUE(lines[4].starts_with("info depth 0 ") && lines[4].ends_with(" pv g1f3 ")) << lines[4];
    EXPECT_EQ(lines[5], "bestmove g1f3");
    EXPECT_EQ(lines[6].substr(0, 13), "info depth 3 ");
    EXPECT_EQ(lines.back().substr(0, 9), "bestmove ");
}
