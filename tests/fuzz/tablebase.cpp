// The tablebase files: any bytes under the names of one table's files, at the size the engine reads or
// as given, then a position of that material set up, probed and searched. Nothing may be read outside
// a table, and every score must be one the search can hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/params.h"
#include "control/fen.h"
#include "fuzzsupport.h"
#include "knowledge/egtb.h"
#include "knowledge/egtbindex.h"
#include "search/hash.h"
#include "search/think.h"

// One table: the men (White's up to the second "K", then Black's), its files and their size.
struct TableFiles {
    const char* men;
    const char* files[6];
    int bytes;
};

static constexpr int ByteTable3 = PawnlessEntries3, PawnByteTable3 = PawnEntries3;
static constexpr int BitTable4 = BitTableBytes(PawnlessEntries4), HalfPawnBitTable = BitTableBytes(CdIndexOffset),
                     PawnBitTable = BitTableBytes(PawnEntries4);

// clang-format off
static const TableFiles Tables[] = {
    {"KQK", {"KQK.ftw", "KQK.ftb"}, ByteTable3},
    {"KRK", {"KRK.ftw", "KRK.ftb"}, ByteTable3},
    {"KPK", {"KPK.ftw", "KPK.ftb"}, PawnByteTable3},
    {"KQKQ", {"KQKQ.ftw", "KQKQ.ftb", "KQKQ.bbw", "KQKQ.bbb"}, BitTable4},
    {"KRKN", {"KRKN.ftw", "KRKN.ftb", "KRKN.bbw", "KRKN.bbb"}, BitTable4},
    {"KQKR", {"KQKR.ftw", "KQKR.ftb", "KQKR.bbw", "KQKR.bbb", "KRKQ.bbw", "KRKQ.bbb"}, BitTable4},
    {"KBNK", {"KBNK.ftw", "KBNK.ftb", "KBNK.bbw", "KBNK.bbb"}, BitTable4},
    {"KBBK", {"KBBK.ftw", "KBBK.ftb", "KBBK.bbw", "KBBK.bbb"}, BitTable4},
    {"KPKN", {"KPKNAB.bbw", "KPKNAB.bbb", "KPKNCD.bbw", "KPKNCD.bbb"}, HalfPawnBitTable},
    {"KPKR", {"KPKRAB.bbw", "KPKRAB.bbb", "KRKPAB.bbw", "KRKPAB.bbb", "KPKRCD.bbw", "KPKRCD.bbb"}, HalfPawnBitTable},
    {"KPKP", {"KPKP.bbw", "KPKP.bbb"}, PawnBitTable},
};
// clang-format on

// The men on the squares the bytes name, White's first (the colours swapped when asked); "" when two
// men would share a square.
static std::string PositionFen(std::string_view men, const std::uint8_t* squares, bool swapColours, bool blackToMove) {
    char board[64] = {};
    const std::size_t blackFrom = men.find('K', 1);
    for (std::size_t i = 0; i < men.size(); i++) {
        const int s = squares[i] % 64;
        if (board[s]) return "";
        const bool black = (i >= blackFrom) != swapColours;
        board[s] = black ? static_cast<char>(men[i] - 'A' + 'a') : men[i];
    }
    std::string fen;
    for (int rank = 7; rank >= 0; rank--) {
        int empty = 0;
        for (int file = 0; file < 8; file++) {
            const char man = board[8 * rank + file];
            if (!man) {
                empty++;
                continue;
            }
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += man;
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (rank) fen += '/';
    }
    return fen + (blackToMove ? " b - -" : " w - -");
}

static void CheckScore(int score) {
    if (score != NoScore && (score < -MateScore || score > MateScore))
        Finding("tablebase score " + std::to_string(score));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = (FuzzStartUp(), true);
    (void)started;
    static constexpr std::size_t Header = 2 + 4 * 2;  // table, flags, then the squares of two positions
    if (size < Header) return 0;
    FuzzReset();
    const TableFiles& table = Tables[data[0] % std::size(Tables)];
    const bool rightSize = data[1] & 1;
    std::string bytes(reinterpret_cast<const char*>(data + Header), size - Header);
    if (rightSize && !bytes.empty()) {
        std::string whole;
        while (whole.size() < static_cast<std::size_t>(table.bytes)) whole += bytes;
        bytes = whole.substr(0, table.bytes);
    }
    for (const char* file : table.files)
        if (file) WriteWorkFile(file, bytes);
    for (int p = 0; p < 2; p++) {
        const std::string fen = PositionFen(table.men, data + 2 + 4 * p, data[1] & (2 << p), data[1] & (8 << p));
        if (fen.empty() || SetupFromFen(fen)) continue;
        tablebasesPresent = true;
        CheckScore(ProbeTablebase(sideToMove, 1));
        const int fileAnswer = ProbeTablebaseFile(sideToMove);
        if (fileAnswer < -126 || fileAnswer > 255) Finding("tablebase file answer " + std::to_string(fileAnswer));
        Think();
        CheckGamePosition(fen);
    }
    return 0;
}
