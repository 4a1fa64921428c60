// Shared test fixtures: positions, start-up of the tables, a board consistency check, engine runs.
#include "helpers.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "board/bitboards.h"
#include "board/init.h"
#include "board/platform.h"
#include "board/preeval.h"
#include "control/fen.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "movegen/captures.h"
#include "movegen/genmoves.h"
#include "movegen/movetext.h"
#include "search/hash.h"

void InitEngineOnce() {
    static bool done = false;
    if (!done) {
        InitMasks();
        InitTables();
        InitPawnMasks();
        SeedRandom(20261215);
        InitKeys();
        SetTimeDefaults();
        done = true;
    }
    NewGame();
}

void LoadPosition(std::string_view fen) {
    const char* refusal = SetupFromFen(fen);
    ASSERT_EQ(refusal, nullptr) << fen << ": " << refusal;
}

std::string BoardFaults(int ply, Side side) {
    std::ostringstream faults;
    const Bitboard sets[12] = {WhitePawns, BlackPawns, WhiteKnights, BlackKnights, WhiteBishops, BlackBishops,
                               WhiteRooks, BlackRooks, WhiteQueens,  BlackQueens,  WhiteKing,    BlackKing};
    Bitboard seen = 0, white = 0, black = 0;
    for (int k = 0; k < 12; k++) {
        if (seen & sets[k]) faults << "piece sets overlap; ";
        seen |= sets[k];
        (k % 2 ? black : white) |= sets[k];
    }
    if (white != WhitePieces) faults << "WhitePieces; ";
    if (black != BlackPieces) faults << "BlackPieces; ";
    if (Occupied != (white | black)) faults << "Occupied; ";
    if (WhiteRooksQueens != (WhiteRooks | WhiteQueens) || BlackRooksQueens != (BlackRooks | BlackQueens))
        faults << "rook unions; ";
    if (WhiteBishopsQueens != (WhiteBishops | WhiteQueens) || BlackBishopsQueens != (BlackBishops | BlackQueens))
        faults << "bishop unions; ";
    Bitboard rot90 = 0, rotA1H8 = 0, rotA8H1 = 0;
    for (Bitboard set = Occupied; set; set &= set - 1) {
        rot90 |= SquareBitRot90[LowestBit(set)];
        rotA1H8 |= SquareBitRotA1H8[LowestBit(set)];
        rotA8H1 |= SquareBitRotA8H1[LowestBit(set)];
    }
    if (rot90 != OccupiedRot90 || rotA1H8 != OccupiedRotA1H8 || rotA8H1 != OccupiedRotA8H1) faults << "rotated sets; ";
    const PlyState& row = plyState[ply];
    if (PopCount(WhiteKing) != 1 || row.kingSquare[White] != LowestBit(WhiteKing)) faults << "white king square; ";
    if (PopCount(BlackKing) != 1 || row.kingSquare[Black] != LowestBit(BlackKing)) faults << "black king square; ";
    if (row.materialBalance != ComputeMaterialBalance()) faults << "materialBalance; ";
    if (row.pieceUnits[White] != CountPieceUnits(White) || row.pieceUnits[Black] != CountPieceUnits(Black))
        faults << "pieceUnits; ";
    if (row.hashKey != ComputeHashKey(side, row.epSquare)) faults << "hashKey; ";
    if (row.pawnKey != ComputePawnKey()) faults << "pawnKey; ";
    return faults.str();
}

BoardSnapshot BoardSnapshot::Take() {
    return {{WhitePawns, BlackPawns, WhiteKnights, BlackKnights, WhiteBishops, BlackBishops, WhiteRooks,
             BlackRooks, WhiteQueens, BlackQueens, WhiteKing, BlackKing, WhitePieces, BlackPieces,
             WhiteRooksQueens, BlackRooksQueens, WhiteBishopsQueens, BlackBishopsQueens, Occupied,
             OccupiedRot90, OccupiedRotA1H8, OccupiedRotA8H1}};
}

std::string RunEngine(const std::string& input, std::initializer_list<std::string> files) {
    namespace fs = std::filesystem;
    static int runs = 0;
    const fs::path folder = fs::temp_directory_path() /
                            ("kelvo-test-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const std::string& file : files) fs::copy_file(file, folder / fs::path(file).filename());
    std::ofstream(folder / "input.txt") << input;
    const std::string command = "cd '" + folder.string() + "' && '" + fs::absolute(KELVO_BINARY).string() +
                                "' < input.txt > output.txt 2> errors.txt";
    const int status = std::system(command.c_str());
    std::ifstream file(folder / "output.txt");
    std::stringstream output;
    output << file.rdbuf();
    fs::remove_all(folder);
    EXPECT_EQ(status, 0) << "engine exit status for input:\n" << input;
    return output.str();
}

Move FindMove(std::string_view text, int ply) {
    Move move = 0;
    if (FindMoves(sideToMove, ply, [text](Move m) { return MoveText(m) == text; }, move, false) == 0)
        ADD_FAILURE() << "no move " << text;
    return move;
}
