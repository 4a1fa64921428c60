#include "knowledge/egtb.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "board/bitboards.h"
#include "board/init.h"
#include "helpers.h"
#include "search/root.h"
#include "search/searchtest.h"

namespace fs = std::filesystem;

namespace {

// Each test writes the table files it needs, made up byte by byte, into a folder of its own.
class Egtb : public FreshEngine {
protected:
    const fs::path folder = fs::temp_directory_path() / ("kelvo-egtb-" + std::to_string(getpid()));

    void SetUp() override {
        FreshEngine::SetUp();
        fs::remove_all(folder);
        fs::create_directories(folder);
        egtbPath = folder.string() + "/";
    }
    void TearDown() override { fs::remove_all(folder); }

    // A file of size zero bytes, except the given (offset, byte) pairs.
    void Write(const std::string& name, int size, const std::vector<std::pair<int, int>>& bytes = {}) {
        std::string content(static_cast<std::size_t>(size), '\0');
        for (const auto& [offset, byte] : bytes) content[offset] = static_cast<char>(byte);
        std::ofstream(folder / name, std::ios::binary) << content;
    }

    // A bit table with the given entries set.
    void WriteBits(const std::string& name, int size, const std::vector<int>& entries = {}) {
        std::vector<std::pair<int, int>> bytes;
        for (int entry : entries) bytes.push_back({entry / 8, 1 << (entry % 8)});
        Write(name, size, bytes);
    }
};

}  // namespace

static constexpr int ByteSize = 29568, BitSize = 236544, HalfBitSize = 346752;

// The index of the board position in the table whose first side is firstSide.
static int IndexFor(Side firstSide) {
    MenList lists[2];
    BuildMenLists(lists[White], lists[Black]);
    const bool pawns = (WhitePawns | BlackPawns) != 0;
    return pawns ? PawnIndex(lists[firstSide], lists[firstSide ^ 1], firstSide == Black)
                 : PawnlessIndex(lists[firstSide], lists[firstSide ^ 1]);
}

TEST_F(Egtb, ByteEntriesBecomeMateScores) {
    LoadPosition("4k3/8/8/8/8/8/8/Q3K3 b - -");
    Write("KQK.ftw", ByteSize);
    Write("KQK.ftb", ByteSize, {{IndexFor(White), 7}});
    EXPECT_EQ(ProbeTablebase(Black, 5), 32681);

    LoadPosition("4k3/8/8/8/8/8/8/Q3K3 w - -");
    Write("KQK.ftw", ByteSize, {{IndexFor(White), 7}});
    EXPECT_EQ(ProbeTablebase(White, 5), 32682);

    LoadPosition("4k3/8/8/8/8/8/r7/4K3 b - -");
    Write("KRK.ftw", ByteSize, {{IndexFor(Black), 3}});
    Write("KRK.ftb", ByteSize);
    EXPECT_EQ(ProbeTablebase(Black, 4), -(32700 - 4 - 6 + 1));

    const std::pair<int, int> others[] = {{126, 32701 - 4}, {0, 0}, {123, 0}, {125, 0}, {127, NoScore}, {110, NoScore}};
    for (const auto& [byte, score] : others) {
        SCOPED_TRACE(byte);
        LoadPosition("4k3/8/8/8/8/8/8/Q3K3 b - -");
        Write("KQK.ftb", ByteSize, {{IndexFor(White), byte}});
        EXPECT_EQ(ProbeTablebase(Black, 4), score);
    }
}

TEST_F(Egtb, ShortMissingOrUnreadableFilesAreNotLoaded) {
    Write("KQK.ftw", ByteSize - 1);
    Write("KQK.ftb", ByteSize);
    EXPECT_FALSE(LoadTablebase(TablebaseSignature::KQK));
    EXPECT_FALSE(TablebaseLoaded(TablebaseSignature::KQK));
    Write("KQK.ftw", ByteSize + 1);
    EXPECT_TRUE(LoadTablebase(TablebaseSignature::KQK));
    EXPECT_TRUE(TablebaseLoaded(TablebaseSignature::KQK));
    UnloadTablebases();
    EXPECT_FALSE(TablebaseLoaded(TablebaseSignature::KQK));

    fs::remove(folder / "KQK.ftb");
    EXPECT_FALSE(LoadTablebase(TablebaseSignature::KQK));
    fs::create_directory(folder / "KQK.ftb");  // a folder where the file should be
    EXPECT_FALSE(LoadTablebase(TablebaseSignature::KQK));

    LoadPosition("4k3/8/8/8/8/8/8/Q3K3 b - -");
    EXPECT_EQ(ProbeTablebase(Black, 1), NoScore);
    EXPECT_EQ(ProbeTablebaseFile(Black), TablebaseNoInformation);

    egtbPath = (folder / "nowhere").string() + "/";
    EXPECT_FALSE(CheckTablebaseFiles());
    EXPECT_FALSE(LoadTablebase(TablebaseSignature::KQK));
    EXPECT_EQ(ProbeTablebaseFile(White), TablebaseNoInformation);
}

TEST_F(Egtb, BitTablesLoadOnlyWithTheirPresenceFiles) {
    WriteBits("KRKN.bbw", BitSize);
    WriteBits("KRKN.bbb", BitSize);
    EXPECT_FALSE(LoadTablebase(TablebaseSignature::KRKN));
    Write("KRKN.ftw", 1);
    Write("KRKN.ftb", 1);
    EXPECT_TRUE(LoadTablebase(TablebaseSignature::KRKN));

    WriteBits("KPKRAB.bbw", HalfBitSize);
    WriteBits("KPKRAB.bbb", HalfBitSize);
    LoadPosition("4k3/8/8/8/8/8/P7/r3K3 w - -");
    EXPECT_EQ(ProbeTablebase(White, 1), NoScore);
    EXPECT_FALSE(TablebaseLoaded(TablebaseSignature::KPKRAB));
    WriteBits("KRKPAB.bbw", HalfBitSize);
    WriteBits("KRKPAB.bbb", HalfBitSize);
    EXPECT_EQ(ProbeTablebase(White, 1), 0);  // tried again without a new position
    EXPECT_TRUE(TablebaseLoaded(TablebaseSignature::KPKRAB));
}

TEST_F(Egtb, NewPositionReadsTheTablesAgain) {
    LoadPosition("4k3/8/8/8/8/8/8/Q3K3 b - -");
    Write("KQK.ftw", ByteSize);
    Write("KQK.ftb", ByteSize, {{IndexFor(White), 7}});
    EXPECT_EQ(ProbeTablebase(Black, 5), 32681);
    Write("KQK.ftb", ByteSize, {{IndexFor(White), 9}});
    EXPECT_EQ(ProbeTablebase(Black, 5), 32681);
    LoadPosition("4k3/8/8/8/8/8/8/Q3K3 b - -");
    EXPECT_EQ(ProbeTablebase(Black, 5), 32700 - 5 - 18);
}

TEST_F(Egtb, StrongSideBitsGiveWinScoresOrDraws) {
    // Rook and king a1/b1 against king a8 and knight h1: 1200 + 5 * 7 - 2 * 7 - 0.
    LoadPosition("k7/8/8/8/8/8/8/KR5n w - -");
    Write("KRKN.ftw", 1);
    Write("KRKN.ftb", 1);
    WriteBits("KRKN.bbw", BitSize, {IndexFor(White)});
    WriteBits("KRKN.bbb", BitSize);
    EXPECT_EQ(ProbeTablebase(White, 3), 1221);
    LoadPosition("k7/8/8/8/8/8/8/KR5n b - -");
    EXPECT_EQ(ProbeTablebase(Black, 3), 0);

    // Colours exchanged: Black's rook wins, White's king far from its knight counts for White.
    LoadPosition("kr5N/8/8/8/8/8/8/K7 b - -");
    WriteBits("KRKN.bbw", BitSize, {IndexFor(Black)});
    EXPECT_EQ(ProbeTablebase(Black, 3), -1200 + 14 + 0 - 5 * 7);
}

TEST_F(Egtb, EitherSideBitsReadTheMoverFirst) {
    // White's rook side to move: first KRKQ.bbw at the rook side's index, then KQKR.bbb at the queen's.
    LoadPosition("q3k3/8/8/8/8/8/8/R3K3 w - -");
    Write("KQKR.ftw", 1);
    Write("KQKR.ftb", 1);
    for (const char* name : {"KQKR.bbw", "KRKQ.bbb"}) WriteBits(name, BitSize);
    WriteBits("KRKQ.bbw", BitSize);
    WriteBits("KQKR.bbb", BitSize, {IndexFor(Black)});
    const int blackWins = -1200 + 2 * 7 + 15;
    EXPECT_EQ(ProbeTablebase(White, 2), blackWins);
    LoadPosition("q3k3/8/8/8/8/8/8/R3K3 w - -");
    WriteBits("KRKQ.bbw", BitSize, {IndexFor(White)});
    EXPECT_EQ(ProbeTablebase(White, 2), 1200 - 2 * 7 - 15);
    LoadPosition("q3k3/8/8/8/8/8/8/R3K3 w - -");
    WriteBits("KRKQ.bbw", BitSize);
    WriteBits("KQKR.bbb", BitSize);
    EXPECT_EQ(ProbeTablebase(White, 2), 0);
}

TEST_F(Egtb, PawnFileChoosesTheHalf) {
    for (const char* half : {"AB", "CD"}) {
        WriteBits(std::string("KPKN") + half + ".bbw", HalfBitSize);
        WriteBits(std::string("KPKN") + half + ".bbb", HalfBitSize);
    }
    // The pawn on e4 is mirrored to d4: the CD half.
    LoadPosition("4k3/8/8/8/4P3/8/8/n3K3 w - -");
    WriteBits("KPKNCD.bbw", HalfBitSize, {IndexFor(White) - CdIndexOffset});
    EXPECT_EQ(ProbeTablebase(White, 1), 1200 + 2 * 3 + 10 * 1);
    LoadPosition("4k3/8/6P1/8/8/8/8/n3K3 w - -");
    EXPECT_EQ(ProbeTablebase(White, 1), 0);
    WriteBits("KPKNAB.bbw", HalfBitSize, {IndexFor(White)});
    LoadPosition("4k3/8/6P1/8/8/8/8/n3K3 w - -");
    EXPECT_EQ(ProbeTablebase(White, 1), 1200 + 2 * 5 + 10 * 1);
}

TEST_F(Egtb, RootReadSignsWinsAndLosses) {
    // Black has the queen and is to move: its win is read from KQK.FTW with Black's men first.
    LoadPosition("4k3/8/8/8/8/8/q7/4K3 b - -");
    const int index = IndexFor(Black);
    Write("kqk.ftw", ByteSize, {{index, 5}});
    Write("KQK.FTB", ByteSize, {{index, 7}});
    EXPECT_EQ(ProbeTablebaseFile(Black), 5);
    // The bare king to move has no table of its own: the loss comes from KQK.FTB.
    LoadPosition("4k3/8/8/8/8/8/q7/4K3 w - -");
    EXPECT_EQ(ProbeTablebaseFile(White), -7);
    const std::pair<int, int> cases[] = {{126, -126}, {0, 0}, {123, 0}, {125, 0}, {122, -122}, {127, 127}};
    for (const auto& [byte, result] : cases) {
        SCOPED_TRACE(byte);
        Write("KQK.FTB", ByteSize, {{index, byte}});
        EXPECT_EQ(ProbeTablebaseFile(White), result);
    }
    Write("KQK.FTB", index);  // too short to hold the entry
    EXPECT_EQ(ProbeTablebaseFile(White), TablebaseNoInformation);
    LoadPosition("4k3/8/8/8/8/8/6PP/q3K3 w - -");
    EXPECT_EQ(ProbeTablebaseFile(White), TablebaseNoInformation);
}

// A root move into a table position is scored by the distance counted from the root itself, a mate on
// the board as the mate in one; a win for the side at the root ends the search after the iteration.
TEST_F(Egtb, RootScoresTheDistancesFromTheRoot) {
    struct Case {
        const char* fen;
        const char* file;  // holds the byte at every index; the other file of KQK holds zeros
        int byte;
        int score;
        bool win;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/Q3K3 w - -", "KQK.ftb", 7, 32699 - 14, true},
        {"4k3/8/8/8/8/8/8/Q3K3 w - -", "KQK.ftb", 126, 32699, true},
        {"4k3/8/8/8/8/8/8/Q3K3 w - -", "KQK.ftb", 0, 0, false},
        {"4k3/8/8/8/8/8/q7/4K3 w - -", "KQK.ftw", 5, 10 - 32700, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.byte));
        Write("KQK.ftw", ByteSize);
        Write("KQK.ftb", ByteSize);
        std::ofstream(folder / c.file, std::ios::binary) << std::string(ByteSize, static_cast<char>(c.byte));
        PrepareSearch(c.fen, 0);
        tablebasesPresent = true;
        tablebaseWin = false;
        iterationDepth = 3;
        BuildRootList(sideToMove);
        EXPECT_EQ(RootSearch(sideToMove, -MateScore, MateScore, 3), c.score);
        EXPECT_EQ(tablebaseWin, c.win);
        tablebasesPresent = false;
    }
}

TEST_F(Egtb, FilesAreFoundInAnyLetterCase) {
    for (const char* name : {"KQK.FTW", "kqk.ftb", "Krk.Ftw", "krk.FTB"}) Write(name, ByteSize);
    EXPECT_TRUE(CheckTablebaseFiles());
    EXPECT_TRUE(TablebaseFilesExist("KQK"));
    EXPECT_TRUE(LoadTablebase(TablebaseSignature::KRK));
    fs::remove(folder / "krk.FTB");
    EXPECT_FALSE(CheckTablebaseFiles());
}

TEST_F(Egtb, FolderSettingsJoinTheFileName) {
    // Either separator is taken, and the system's own is written.
#ifdef _WIN32
    const std::pair<const char*, const char*> cases[] = {{"\\", "KQK.ftw"},
                                                         {"C:\\tb\\", "C:\\tb\\KQK.ftw"},
                                                         {"C:/tb", "C:\\tb\\KQK.ftw"},
                                                         {"\\\\server\\tb", "\\\\server\\tb\\KQK.ftw"}};
#else
    const std::pair<const char*, const char*> cases[] = {{"\\", "KQK.ftw"},
                                                         {"C:\\tb\\", "C:/tb/KQK.ftw"},
                                                         {"/data/tb", "/data/tb/KQK.ftw"},
                                                         {"/data/tb/", "/data/tb/KQK.ftw"}};
#endif
    for (const auto& [path, joined] : cases) {
        SCOPED_TRACE(path);
        egtbPath = path;
        EXPECT_EQ(TablebasePath("KQK.ftw"), joined);
    }
}

TEST_F(Egtb, MaterialWithoutATableHasNoAnswer) {
    for (const char* fen :
         {"4k3/8/8/8/8/8/8/QQR1K3 w - -", "4k3/8/8/8/8/8/8/NN2K3 w - -", "4k3/8/8/8/8/8/8/4K3 w - -"}) {
        SCOPED_TRACE(fen);
        LoadPosition(fen);
        EXPECT_EQ(ProbeTablebase(White, 1), NoScore);
    }
}
