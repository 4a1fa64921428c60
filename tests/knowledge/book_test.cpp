#include "knowledge/book.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "../search/searchtest.h"
#include "board/init.h"
#include "control/engine.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "control/uci.h"
#include "control/x.h"
#include "helpers.h"
#include "movegen/make.h"
#include "movegen/movebits.h"
#include "movegen/movetext.h"
#include "search/next.h"
#include "search/root.h"

namespace fs = std::filesystem;

using Candidates = std::vector<std::pair<std::string, int>>;

namespace {

// Each test writes its own book file, removed afterwards.
class Book : public FreshEngine {
protected:
    const fs::path path = fs::temp_directory_path() / ("kelvo-book-" + std::to_string(getpid()) + ".bk");

    void TearDown() override { fs::remove_all(path); }

    void LoadBytes(const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
        ASSERT_TRUE(LoadBookFile(path.string().c_str()));
    }
};

}  // namespace

// The book code of a square name: 10 * file + rank.
static char Code(std::string_view square) { return static_cast<char>(10 * (square[0] - 'a' + 1) + square[1] - '0'); }

// A book file: the unread first byte, then each line's moves ("e2e4 e7e5") and its zero byte.
static std::string BookOf(std::initializer_list<std::string_view> lines) {
    std::string bytes(1, '\0');
    for (std::string_view line : lines) {
        for (std::size_t at = 0; at + 4 <= line.size(); at += 5)
            bytes += {Code(line.substr(at)), Code(line.substr(at + 2))};
        bytes += '\0';
    }
    return bytes;
}

// Plays the moves from the start position as game moves.
static void PlayFromStart(std::initializer_list<const char*> moves) {
    NewGame();
    for (const char* move : moves) PlayGameMove(FindMove(move));
}

static std::string BookMoveName(int bookMove) {
    return std::string(SquareNames[FromSquare(bookMove)]) + std::string(SquareNames[ToSquare(bookMove)]);
}

static Candidates ProbedCandidates() {
    Candidates found;
    for (const BookCandidate& candidate : bookCandidates) {
        if (candidate.bookMove == 0) break;
        found.emplace_back(BookMoveName(candidate.bookMove), candidate.count);
    }
    return found;
}

TEST_F(Book, EveryLineGivesItsFirstMoveInTheStartPosition) {
    LoadBytes({0, 52, 54, 0, 52, 54, 0, 42, 44, 0});
    NewGame();
    EXPECT_EQ(ProbeBook(gameMoveCount), 3);
    EXPECT_EQ(ProbedCandidates(), (Candidates{{"e2e4", 2}, {"d2d4", 1}}));
}

TEST_F(Book, OnlyLinesBeginningWithTheGameContinueIt) {
    // A line shorter than the game and one ending with it give nothing; the lines after them still count.
    LoadBytes(BookOf({"e2e4", "e2e4 e7e5", "e2e4 e7e5 g1f3 b8c6", "e2e4 c7c5 g1f3", "d2d4 e7e5 d4e5", "e2e4 e7e5 f1c4",
                      "e2e4 e7e5 g1f3"}));
    PlayFromStart({"e2e4", "e7e5"});
    EXPECT_EQ(ProbeBook(gameMoveCount), 3);
    EXPECT_EQ(ProbedCandidates(), (Candidates{{"g1f3", 2}, {"f1c4", 1}}));
}

TEST_F(Book, MovesThatCannotBePlayedAreNotOffered) {
    struct Case {
        std::initializer_list<const char*> game;
        std::string book;
        Candidates expected;
    };
    const Case cases[] = {
        // A knight's leap across the board, a pawn's three steps, castling through own men, the other
        // side's pawn, a pawn to an empty diagonal, a queen through a pawn.
        {{}, BookOf({"g1g5", "e2e5", "e1g1", "e7e5", "a2b3", "d1d3", "d2d4", "d2d4"}), {{"d2d4", 2}}},
        // In check from the bishop a developing move is illegal.
        {{"e2e4", "e7e6", "d2d4", "f8b4"},
         BookOf({"e2e4 e7e6 d2d4 f8b4 g1f3", "e2e4 e7e6 d2d4 f8b4 c2c3", "e2e4 e7e6 d2d4 f8b4 c2c3"}),
         {{"c2c3", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected[0].first);
        LoadBytes(c.book);
        PlayFromStart(c.game);
        EXPECT_EQ(ProbeBook(gameMoveCount), 2);
        EXPECT_EQ(ProbedCandidates(), c.expected);
    }
}

TEST_F(Book, CorruptBytesMatchNothingAndEndTheirLine) {
    struct Case {
        std::string bytes;
        std::initializer_list<const char*> game;
        Candidates expected;
    };
    // The first byte is a square code that would shift every line if it were read. Square codes with
    // a digit 0 or 9 or above 88, a line of odd length, and a last line cut off without its zero byte.
    const std::string corrupt{54, 19, 54, 0, 90, 54, 0, 52, 10, 0, char(255), char(255), 0, 52, 54, 53, 0, 42, 44};
    const Case cases[] = {
        {corrupt, {}, {{"e2e4", 1}, {"d2d4", 1}}},
        {corrupt, {"e2e4"}, {}},
        {corrupt, {"d2d4"}, {}},
        {std::string{0, 52, 54, 0, 42}, {}, {{"e2e4", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game.size());
        LoadBytes(c.bytes);
        PlayFromStart(c.game);
        EXPECT_EQ(ProbeBook(gameMoveCount), static_cast<int>(c.expected.size()));
        EXPECT_EQ(ProbedCandidates(), c.expected);
    }
}

TEST_F(Book, FilesThatCannotBeHeldLeaveNoBook) {
    LoadBytes(BookOf({"e2e4", "d2d4"}));
    EXPECT_FALSE(LoadBookFile((path.string() + ".missing").c_str()));
    EXPECT_FALSE(LoadBookFile(fs::temp_directory_path().string().c_str()));
    std::ofstream(path, std::ios::binary) << BookOf({"e2e4", "d2d4"});
    fs::resize_file(path, MaxBookBytes + 1);  // sparse: costs no disk
    EXPECT_FALSE(LoadBookFile(path.string().c_str()));
    NewGame();
    EXPECT_EQ(ProbeBook(gameMoveCount), 0);
    LoadBytes("");
    EXPECT_EQ(ProbeBook(gameMoveCount), 0);
}

TEST_F(Book, CandidateDrawsAreWeightedByTheirCounts) {
    LoadBytes(BookOf({"e2e4", "e2e4", "d2d4", "e2e4"}));
    NewGame();
    ASSERT_EQ(ProbeBook(gameMoveCount), 4);
    const std::pair<int, const char*> draws[] = {{0, "e2e4"}, {1, "e2e4"}, {2, "e2e4"}, {3, "d2d4"}};
    for (const auto& [draw, move] : draws) EXPECT_EQ(BookMoveName(PickBookCandidate(draw)), move) << draw;
    EXPECT_EQ(PickBookCandidate(4), 0);
}

TEST_F(Book, FewerThanTwoLinesSwitchTheBookOff) {
    struct Case {
        std::initializer_list<const char*> game;
        bool played;
    };
    const Case cases[] = {{{}, true}, {{"e2e4", "e7e5"}, false}, {{"e2e4", "c7c5"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game.size());
        LoadBytes(BookOf({"e2e4 e7e5 g1f3", "e2e4 c7c6", "d2d4 d7d5"}));
        PlayFromStart(c.game);
        bookEnabled = true;
        movesPerSession = 40;
        movesLeft = 0;
        const Move move = ChooseBookMove();
        EXPECT_EQ(move != 0, c.played);
        EXPECT_EQ(bookEnabled, c.played);
        EXPECT_EQ(movesLeft, 0);  // the engine's turn counts a book move, not the book
        if (move) {
            EXPECT_TRUE(move == FindMove("e2e4") || move == FindMove("d2d4"));
        }
        bookEnabled = false;
        EXPECT_EQ(ChooseBookMove(), 0u);
    }
    SetTimeDefaults();
}

// The engine's turn counts a book move as one of the time control's moves.
TEST_F(Book, ABookMoveCountsForTheTimeControl) {
    LoadBytes(BookOf({"e2e4 e7e5", "d2d4 d7d5"}));
    NewGame();
    bookEnabled = true;
    movesPerSession = 40;
    movesLeft = 0;
    const std::string output = OutputOf([] { PlayEngineMove(); });
    EXPECT_TRUE(output == "bestmove e2e4\n" || output == "bestmove d2d4\n") << output;
    EXPECT_EQ(movesLeft, 39);
    SetTimeDefaults();
}

TEST_F(Book, BookMovesBecomeFullMoveWords) {
    struct Case {
        const char* fen;
        const char* move;
        Move word;
    };
    const Case cases[] = {
        {StartPosition, "g1f3", MoveWord(6, 21, 2)},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4d5", CaptureFlag | 1u << 20 | MoveWord(28, 35, 1)},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", CaptureFlag | EnPassantFlag | MoveWord(36, 43, 1)},
        {"4k3/8/8/8/8/8/3p4/7K b - -", "d2d1", PromotionFlag | 5u << 24 | MoveWord(11, 3, 1)},
        {"3rk3/4P3/8/8/8/8/8/4K3 w - -", "e7d8",
         CaptureFlag | PromotionFlag | 5u << 24 | 4u << 20 | MoveWord(52, 59, 1)},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", WhiteShortCastle},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", BlackLongCastle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        LoadPosition(c.fen);
        const int bookMove = SquareFromName(std::string_view(c.move, 2)) + 256 * SquareFromName(c.move + 2);
        const Move word = BookMoveToMove(bookMove);
        EXPECT_EQ(word, c.word);
        EXPECT_TRUE(MakeMove(sideToMove, word, 1));
        EXPECT_EQ(BoardFaults(2, 1 - sideToMove), "");
        UnmakeMove(sideToMove, word);
    }
    EXPECT_EQ(BookMoveToMove(64 + 256 * 12), 0u);
    EXPECT_EQ(BookMoveToMove(12 + 256 * 12), 0u);
}

// Under UCI a game's move comes from the book and says so; an analysis is always searched; OwnBook false
// keeps the book off across new games until it is set true again.
TEST_F(Book, UciAnalysisIsSearchedAndOwnBookHoldsTheBookOff) {
    LoadBytes(BookOf({"e2e4 e7e5", "e2e4 c7c5"}));
    bookLoaded = true;
    ExecuteCommand("uci");
    struct Case {
        const char* option;  // a line sent first, or nullptr
        const char* go;
        bool fromBook;
    };
    const Case cases[] = {
        {nullptr, "go wtime 60000 btime 60000 depth 3", true},
        {nullptr, "go movetime 1000 depth 3", true},
        {nullptr, "go depth 3", false},
        {nullptr, "go infinite depth 3", false},
        {nullptr, "go depth 3 movestogo 5", false},
        {"setoption name OwnBook value false", "go wtime 60000 btime 60000 depth 3", false},
        {"setoption name OwnBook value FALSE", "go wtime 60000 btime 60000 depth 3", false},  // no such value
        {"setoption name OwnBook value true", "go wtime 60000 btime 60000 depth 3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go);
        if (c.option) ExecuteCommand(c.option);
        const std::string output = OutputOf([&] {
            ServeLine("position startpos");
            ServeLine(c.go);
        });
        EXPECT_EQ(output.starts_with("info string book move e2e4\ninfo depth 0 "), c.fromBook) << output;
        EXPECT_EQ(output.ends_with("pv e2e4 \nbestmove e2e4\n"), c.fromBook) << output;
        EXPECT_EQ(output.find("info depth 3") != std::string::npos, !c.fromBook) << output;
    }
    EXPECT_FALSE(analysisRequested);  // each "go" asks afresh
}

// The score of a UCI book move is the one by which the root list ranks it, from the mover's side, on
// a line of depth 0 between the announcement and the move; xboard is told the move alone.
TEST_F(Book, UciBookMovesCarryTheirRootScore) {
    LoadBytes(BookOf({"e2e4 e7e5 g1f3", "e2e4 e7e5 f1c4", "e2e4 c7c5"}));
    bookLoaded = true;
    ExecuteCommand("xboard");
    ExecuteCommand("new");
    EXPECT_EQ(OutputOf([] { ServeLine("go"); }), "move e2e4\n");
    ExecuteCommand("uci");
    for (const char* moves : {"", " moves e2e4 e7e5"}) {
        SCOPED_TRACE(moves);
        ServeLine(std::string("position startpos") + moves);
        BuildRootList(sideToMove);
        std::vector<std::pair<std::string, int>> ranked;
        for (Move i = 1; i <= QuietList[1][0]; i++) ranked.emplace_back(MoveText(QuietList[1][i]), CaptureScore[1][i]);
        const std::string output = OutputOf([] { ServeLine("go wtime 60000 btime 60000"); });
        std::istringstream lines(output);
        std::string announced, scored, played;
        std::getline(lines, announced);
        std::getline(lines, scored);
        std::getline(lines, played);
        ASSERT_TRUE(played.starts_with("bestmove ")) << output;
        const std::string move = played.substr(9);
        EXPECT_EQ(announced, "info string book move " + move);
        const auto rank = std::find_if(ranked.begin(), ranked.end(), [&](const auto& m) { return m.first == move; });
        ASSERT_NE(rank, ranked.end()) << move;
        const std::regex line("info depth 0 time [0-9]+ nodes [1-9][0-9]* score cp (-?[0-9]+) pv " + move + " ");
        std::smatch score;
        ASSERT_TRUE(std::regex_match(scored, score, line)) << scored;
        EXPECT_EQ(std::stoi(score[1]), rank->second);
    }
}
