// Tables made by kelvo-tbgen: the three-men tables against Debian's Gaviota tablebases, the verify
// mode, and four-men positions whose results are known.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtb-probe.h>
#include <unistd.h>

#include "board/bitboards.h"
#include "board/init.h"
#include "control/fen.h"
#include "control/gamerecord.h"
#include "helpers.h"
#include "knowledge/egtb.h"
#include "movegen/captures.h"
#include "movegen/genmoves.h"
#include "movegen/make.h"
#include "movegen/movetext.h"

namespace fs = std::filesystem;

static const char* GaviotaFolder = "/usr/share/gaviotatb/gtb4";

namespace {

// One folder of generated tables for the whole suite: the three-men tables, KRKN and KQKR.
class TablebaseSuite : public FreshEngine {
protected:
    static fs::path folder;

    static void SetUpTestSuite() {
        // The process id keeps the folders of test processes running at the same time apart;
        // otherwise one could delete tables another still reads.
        folder = fs::temp_directory_path() / ("kelvo-tablebases-" + std::to_string(getpid()));
        fs::create_directories(folder);
        const std::string command =
            std::string(KelvoTbgen) + " --dir " + folder.string() + " KQK KRK KPK KRKN KQKR > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    void SetUp() override {
        FreshEngine::SetUp();
        // Set after the base class has put the engine into its fresh state, so that the reset
        // comes before the path and not after it.
        egtbPath = folder.string() + "/";
    }

    static std::vector<std::uint8_t> Read(const std::string& name) {
        // A file that cannot be opened gives an empty vector, not an error, so callers may index
        // the result only for tables that SetUpTestSuite has made.
        std::ifstream file(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

}  // namespace

fs::path TablebaseSuite::folder;

namespace {

// A position of the strong side's king and man against the bare king, with colours and side to move.
struct ThreeMen {
    // Squares count from a1 = 0 along the ranks to h8 = 63. The three must differ, because FenOf
    // puts one letter on each square and a later one would overwrite an earlier.
    Square strongKing, man, weakKing;
    int kind;
    Side strong, toMove;
};

}  // namespace

// Writes each empty square as its own '1' instead of adding up runs. White king 0, queen 3 and
// black king 60 give "1111k111" as the first rank and "K11Q1111" as the last, because a FEN starts
// at rank 8.
static std::string FenOf(const ThreeMen& p) {
    static constexpr char Letters[7] = {'?', 'p', 'n', 'b', 'r', 'q', 'k'};
    char board[64];
    std::fill(board, board + 64, '1');
    const auto put = [&](Square s, char letter, Side side) {
        board[s] = side == White ? static_cast<char>(letter - 32) : letter;
    };
    put(p.strongKing, 'k', p.strong);
    put(p.man, Letters[p.kind], p.strong);
    put(p.weakKing, 'k', p.strong ^ 1);
    std::string fen;
    for (int rank = 7; rank >= 0; rank--) {
        fen.append(board + rank * 8, 8);
        if (rank) fen += '/';
    }
    return fen + (p.toMove == White ? " w - -" : " b - -");
}

// Gaviota's distance in plies turned into our byte for the table of the strong side.
static int GaviotaByte(const ThreeMen& p) {
    // Each list holds at most two men, so its third entry stays as the end mark the prober needs.
    unsigned whiteSquares[3] = {tb_NOSQUARE, tb_NOSQUARE, tb_NOSQUARE},
             blackSquares[3] = {tb_NOSQUARE, tb_NOSQUARE, tb_NOSQUARE};
    unsigned char whitePieces[3] = {tb_NOPIECE, tb_NOPIECE, tb_NOPIECE},
                  blackPieces[3] = {tb_NOPIECE, tb_NOPIECE, tb_NOPIECE};
    unsigned* strongSquares = p.strong == White ? whiteSquares : blackSquares;
    unsigned char* strongPieces = p.strong == White ? whitePieces : blackPieces;
    strongSquares[0] = p.strongKing, strongPieces[0] = tb_KING;
    // The cast needs no translation table: Gaviota numbers the men from pawn 1 to king 6, the same
    // order as Letters in FenOf.
    strongSquares[1] = p.man, strongPieces[1] = static_cast<unsigned char>(p.kind);
    (p.strong == White ? blackSquares : whiteSquares)[0] = p.weakKing;
    (p.strong == White ? blackPieces : whitePieces)[0] = tb_KING;
    unsigned info = 0, plies = 0;
    const unsigned stm = p.toMove == White ? tb_WHITE_TO_MOVE : tb_BLACK_TO_MOVE;
    if (!tb_probe_hard(stm, tb_NOSQUARE, tb_NOCASTLE, whiteSquares, blackSquares, whitePieces, blackPieces, &info,
                       &plies))
        return -1;
    if (info == tb_DRAW) return 0;
    const bool strongMates = info == (p.strong == White ? tb_WMATE : tb_BMATE);
    // Like the -1 for a failed probe, -2 lies outside the 0 to 255 of a table byte, so either one
    // makes the comparison fail instead of passing for a result.
    if (!strongMates) return -2;
    // Plies become moves of the strong side. With it to move, 1 ply gives 1 and 3 plies give 2;
    // with the weak side to move, 2 plies give 1. A king already mated has 0 plies and gets 126,
    // since 0 stands for a draw.
    if (p.toMove == p.strong) return static_cast<int>((plies + 1) / 2);
    return plies == 0 ? 126 : static_cast<int>(plies / 2);
}

TEST_F(TablebaseSuite, ThreeMenTablesMatchGaviota) {
    const char* paths[] = {GaviotaFolder, nullptr};
    tb_init(0, tb_CP4, paths);
    tbcache_init(16 << 20, 10);
    ASSERT_TRUE(tb_availability() & 2) << "Gaviota's three-men tables are missing from " << GaviotaFolder;
    struct Table {
        const char* name;
        int kind;
    };
    for (const Table& table : {Table{"KQK", QueenType}, Table{"KRK", RookType}, Table{"KPK", PawnType}}) {
        SCOPED_TRACE(table.name);
        const std::vector<std::uint8_t> files[2] = {Read(std::string(table.name) + ".ftw"),
                                                    Read(std::string(table.name) + ".ftb")};
        long long compared = 0;
        // Both colours of the strong side are compared with the same two files, so the tables must
        // hold for either. The loops cover 4 x 64 x 64 x 64 = 1,048,576 placements for each table.
        for (Side strong : {White, Black})
            for (Side toMove : {White, Black})
                for (Square k1 = 0; k1 < 64; k1++)
                    for (Square man = 0; man < 64; man++)
                        for (Square k2 = 0; k2 < 64; k2++) {
                            const ThreeMen p{k1, man, k2, table.kind, strong, toMove};
                            // Men sharing a square and kings that touch are left out altogether;
                            // other illegal placements go on, because the table must mark them
                            // with 127.
                            if (man == k1 || man == k2 || Distance[k1][k2] < 2) continue;
                            if (table.kind == PawnType && (man < 8 || man >= 56)) continue;
                            // A null result means that the position was accepted; otherwise the
                            // result is an error text.
                            const bool legal = SetupFromFen(FenOf(p)) == nullptr;
                            MenList strongList{}, weakList{};
                            strongList[0] = {KingType, k1};
                            strongList[1] = {table.kind, man};
                            weakList[0] = {KingType, k2};
                            // A pawn's direction depends on its colour, so PawnIndex is told when
                            // the strong side is Black. Without pawns the colour makes no
                            // difference to the index.
                            const int index = table.kind == PawnType ? PawnIndex(strongList, weakList, strong == Black)
                                                                     : PawnlessIndex(strongList, weakList);
                            ASSERT_NE(index, NotInTable);
                            // The ".ftw" file serves the strong side to move and ".ftb" the weak
                            // side, whichever colours they have: with a black queen and Black to
                            // move, the byte comes from ".ftw".
                            const int ours = files[toMove == strong ? 0 : 1][index];
                            if (!legal) {
                                ASSERT_EQ(ours, 127) << FenOf(p);
                                continue;
                            }
                            ASSERT_EQ(ours, GaviotaByte(p)) << FenOf(p);
                            compared++;
                        }
        // Guards against a loop that skips nearly everything and so passes without having compared
        // much.
        EXPECT_GT(compared, 500000);
    }
    tbcache_done();
    tb_done();
}

TEST_F(TablebaseSuite, VerifyModeAcceptsTheTablesAndFindsAWrongEntry) {
    const std::string verify = std::string(KelvoTbgen) + " --verify --dir " + folder.string();
    EXPECT_EQ(std::system((verify + " KQK KRK KPK KRKN > /dev/null").c_str()), 0);
    std::vector<std::uint8_t> bytes = Read("KQK.ftw");
    // The damaged table goes into a folder of its own, because the other tests in this process
    // share the good ones.
    const fs::path copy = folder / "wrong";
    fs::create_directories(copy);
    for (const char* name : {"KQK.ftb", "KQK.ftw"})
        fs::copy_file(folder / name, copy / name, fs::copy_options::overwrite_existing);
    LoadPosition("4k3/8/8/8/8/8/8/Q3K3 w - -");
    MenList white, black;
    BuildMenLists(white, black);
    const int index = PawnlessIndex(white, black);
    // One step off leaves a believable distance, the hardest error to notice. The cast wraps 255
    // to 0, so the byte differs from the original in any case.
    bytes[index] = static_cast<std::uint8_t>(bytes[index] + 1);
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the verifier starts. Opening it also empties the copy made above.
    std::ofstream(copy / "KQK.ftw", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_NE(std::system((std::string(KelvoTbgen) + " --verify --dir " + copy.string() + " KQK > /dev/null").c_str()),
              0);
}

// Four-men positions whose results are clear by hand, through the root read and the in-memory probe.
TEST_F(TablebaseSuite, FourMenPositionsWithKnownResults) {
    struct Known {
        const char* fen;
        // With moverWins set, 0 means that the exact distance is not checked, only that the read
        // is positive.
        int rootRead;
        bool moverWins;
    };
    const Known cases[] = {
        {"k7/8/1K6/8/4n3/8/8/7R w - -", 1, true},   // Rh8 mates
        {"k7/8/8/8/8/8/3n4/1R5K b - -", 0, false},  // Nxb1 leaves two kings and a knight
        {"r5k1/8/8/8/8/8/8/Q6K w - -", 0, true},    // Qxa8+ wins the rook with check
        {"r6k/8/8/8/8/8/8/Q6K b - -", 0, true},     // Rxa1+ wins the queen with check
    };
    for (const Known& c : cases) {
        SCOPED_TRACE(c.fen);
        LoadPosition(c.fen);
        const int root = ProbeTablebaseFile(sideToMove);
        const int probe = ProbeTablebase(sideToMove, 1);
        // The in-memory probe scores from White's side, while the root read is positive when the
        // mover wins. In the last case Black wins with the rook, so the probe must be negative and
        // is turned round here.
        const int moverScore = sideToMove == White ? probe : -probe;
        if (c.moverWins) {
            EXPECT_GT(root, 0);
            if (c.rootRead) {
                EXPECT_EQ(root, c.rootRead);
            }
            EXPECT_GT(moverScore, 1000);
        } else {
            EXPECT_EQ(root, 0);
            EXPECT_EQ(probe, 0);
        }
    }
}

// The legal moves of the side to move in the game position, each with the root read after it.
static std::vector<std::pair<std::string, int>> LegalMovesWithReads() {
    std::vector<std::pair<std::string, int>> moves;
    GenerateCaptures(sideToMove, 1);
    GenerateQuiet(sideToMove, 1);
    for (const auto* list : {CaptureList[1], QuietList[1]})
        for (Move i = 1; i <= list[0]; i++) {
            const Move move = list[i];
            // MakeMove leaves sideToMove alone, so the side to reply is passed as sideToMove ^ 1.
            // The read has to happen while the move stands on the board.
            if (MakeMove(sideToMove, move, 1)) moves.push_back({MoveText(move), ProbeTablebaseFile(sideToMove ^ 1)});
            // Runs for refused moves too: MakeMove returns false for an illegal move but has
            // already changed the board.
            UnmakeMove(sideToMove, move);
        }
    return moves;
}

// The engine, with the KQK and KRK tables in its folder, mates in the table's distance against the
// defence that puts the mate off longest.
TEST_F(TablebaseSuite, EngineMatesInTheTableDistance) {
    const std::string fen = "8/8/8/4k3/8/8/8/R3K3 w - -";
    LoadPosition(fen);
    const int distance = ProbeTablebaseFile(White);
    // A mate in 11 or more takes at least 21 plies, well beyond the nominal 12 of the search
    // below, so the exact distance has to come from the tables.
    ASSERT_GT(distance, 10);
    const std::initializer_list<std::string> files = {(folder / "KQK.ftw").string(), (folder / "KQK.ftb").string(),
                                                      (folder / "KRK.ftw").string(), (folder / "KRK.ftb").string()};
    std::string played;
    int engineMoves = 0;
    // The cap lets the engine play at most one move more than the distance, enough for the final
    // count to fail without looping forever.
    for (bool mated = false; !mated && engineMoves <= distance;) {
        // Every turn sends the starting position with all moves so far, so no state has to survive
        // between runs. Each entry in played begins with a space, which separates it from "moves".
        const std::string output = RunEngine(
            "uci\nposition fen " + fen + (played.empty() ? "" : " moves" + played) + "\ngo depth 12\nquit\n", files);
        if (engineMoves == 0) {
            EXPECT_NE(output.find("score mate " + std::to_string(distance) + " "), std::string::npos) << output;
            EXPECT_NE(output.find(" tbhits "), std::string::npos) << output;
        }
        const std::size_t at = output.rfind("bestmove ");
        ASSERT_NE(at, std::string::npos) << output;
        // The 9 skips "bestmove " itself. Four characters hold the whole move, since without pawns
        // there is no promotion letter.
        const std::string move = output.substr(at + 9, 4);
        // Keeps the test's own board in step with the game; the replies listed next are then
        // Black's.
        PlayGameMove(FindMove(move));
        played += " " + move;
        engineMoves++;
        const auto replies = LegalMovesWithReads();
        // No legal reply means either mate or stalemate, and only the check tells them apart.
        if (replies.empty()) {
            mated = true;
            EXPECT_TRUE(plyState[1].inCheck) << "stalemate after" << played;
            break;
        }
        // The longest defence: the reply after which the engine's mate is furthest (127: no table, the
        // rook is gone, which would spoil the win and fail the count).
        auto best = replies.front();
        // The strict comparison keeps the first of equal replies, so with reads 12, 15, 15 the
        // first 15 is played and the game stays repeatable.
        for (const auto& reply : replies)
            if (reply.second > best.second) best = reply;
        PlayGameMove(FindMove(best.first));
        played += " " + best.first;
    }
    // Too many moves mean that the engine wasted some; too few mean that the table overstates the
    // distance, as the defence played its longest line.
    EXPECT_EQ(engineMoves, distance) << played;
}
