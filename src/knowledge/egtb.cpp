// Endgame tablebases of up to four men: the files, their loading, and the probes of search and root.
#include "knowledge/egtb.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "board/bitboards.h"
#include "board/diagram.h"
#include "board/init.h"
#include "board/platform.h"

bool tablebasesPresent = false;
std::string egtbPath = EngineFolderPath;

// Sizes of one file of each kind: byte tables hold a byte per index, bit tables a bit.
static constexpr int PawnlessByteBytes = PawnlessEntries3;
static constexpr int PawnByteBytes = PawnEntries3;
static constexpr int PawnlessBitBytes = BitTableBytes(PawnlessEntries4);
static constexpr int HalfPawnBitBytes = BitTableBytes(CdIndexOffset);
static constexpr int PawnBitBytes = BitTableBytes(PawnEntries4);

namespace {

// How a row's entries are read: the mate distances of the byte tables, or a winning bit for the first
// side only, or for either side through the tables of both orientations.
enum class TableKind { Bytes, StrongBits, EitherBits };

// Files: the first side's "w" and "b" tables, then those of the reverse orientation when there is one.
struct TablebaseRow {
    const char* presence[2];
    const char* files[4];
    int fileCount;
    int bytes;
    TableKind kind;
    bool pawnHalfCd;  // a CD half: indexes are reduced by CdIndexOffset
};

}  // namespace

// clang-format off
static const TablebaseRow Rows[TablebaseSignatureCount] = {
    {{"KQK.ftw", "KQK.ftb"}, {"KQK.ftw", "KQK.ftb"}, 2, PawnlessByteBytes, TableKind::Bytes, false},
    {{"KRK.ftw", "KRK.ftb"}, {"KRK.ftw", "KRK.ftb"}, 2, PawnlessByteBytes, TableKind::Bytes, false},
    {{"KPK.ftw", "KPK.ftb"}, {"KPK.ftw", "KPK.ftb"}, 2, PawnByteBytes, TableKind::Bytes, false},
    {{"KQKQ.ftw", "KQKQ.ftb"}, {"KQKQ.bbw", "KQKQ.bbb"}, 2, PawnlessBitBytes, TableKind::EitherBits, false},
    {{"KRKR.ftw", "KRKR.ftb"}, {"KRKR.bbw", "KRKR.bbb"}, 2, PawnlessBitBytes, TableKind::EitherBits, false},
    {{"KRKN.ftw", "KRKN.ftb"}, {"KRKN.bbw", "KRKN.bbb"}, 2, PawnlessBitBytes, TableKind::StrongBits, false},
    {{"KRKB.ftw", "KRKB.ftb"}, {"KRKB.bbw", "KRKB.bbb"}, 2, PawnlessBitBytes, TableKind::StrongBits, false},
    {{"KQKN.ftw", "KQKN.ftb"}, {"KQKN.bbw", "KQKN.bbb"}, 2, PawnlessBitBytes, TableKind::StrongBits, false},
    {{"KQKB.ftw", "KQKB.ftb"}, {"KQKB.bbw", "KQKB.bbb"}, 2, PawnlessBitBytes, TableKind::StrongBits, false},
    {{"KQKR.ftw", "KQKR.ftb"}, {"KQKR.bbw", "KQKR.bbb", "KRKQ.bbw", "KRKQ.bbb"}, 4, PawnlessBitBytes,
     TableKind::EitherBits, false},
    {{"KBNK.ftw", "KBNK.ftb"}, {"KBNK.bbw", "KBNK.bbb"}, 2, PawnlessBitBytes, TableKind::StrongBits, false},
    {{"KBBK.ftw", "KBBK.ftb"}, {"KBBK.bbw", "KBBK.bbb"}, 2, PawnlessBitBytes, TableKind::StrongBits, false},
    {{"KPKNAB.bbw", "KPKNAB.bbb"}, {"KPKNAB.bbw", "KPKNAB.bbb"}, 2, HalfPawnBitBytes, TableKind::StrongBits, false},
    {{"KPKNCD.bbw", "KPKNCD.bbb"}, {"KPKNCD.bbw", "KPKNCD.bbb"}, 2, HalfPawnBitBytes, TableKind::StrongBits, true},
    {{"KPKBAB.bbw", "KPKBAB.bbb"}, {"KPKBAB.bbw", "KPKBAB.bbb"}, 2, HalfPawnBitBytes, TableKind::StrongBits, false},
    {{"KPKBCD.bbw", "KPKBCD.bbb"}, {"KPKBCD.bbw", "KPKBCD.bbb"}, 2, HalfPawnBitBytes, TableKind::StrongBits, true},
    {{"KPKRAB.bbw", "KPKRAB.bbb"}, {"KPKRAB.bbw", "KPKRAB.bbb", "KRKPAB.bbw", "KRKPAB.bbb"}, 4, HalfPawnBitBytes,
     TableKind::EitherBits, false},
    {{"KPKRCD.bbw", "KPKRCD.bbb"}, {"KPKRCD.bbw", "KPKRCD.bbb", "KRKPCD.bbw", "KRKPCD.bbb"}, 4, HalfPawnBitBytes,
     TableKind::EitherBits, true},
    {{"KPKQAB.bbw", "KPKQAB.bbb"}, {"KPKQAB.bbw", "KPKQAB.bbb", "KQKPAB.bbw", "KQKPAB.bbb"}, 4, HalfPawnBitBytes,
     TableKind::EitherBits, false},
    {{"KPKQCD.bbw", "KPKQCD.bbb"}, {"KPKQCD.bbw", "KPKQCD.bbb", "KQKPCD.bbw", "KQKPCD.bbb"}, 4, HalfPawnBitBytes,
     TableKind::EitherBits, true},
    {{"KPKP.bbw", "KPKP.bbb"}, {"KPKP.bbw", "KPKP.bbb"}, 2, PawnBitBytes, TableKind::EitherBits, false},
};
// clang-format on

static bool loaded[TablebaseSignatureCount];
static std::vector<std::uint8_t> tableData[TablebaseSignatureCount][4];

std::string TablebasePath(std::string_view fileName) {
    // A folder set without its closing separator still names the folder.
    return (egtbPath == EngineFolderPath ? std::string() : NativeFolder(egtbPath)) + std::string(fileName);
}

static std::string LowerCase(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The files of the tablebase folder by lower-case name, read once and again after each FEN set-up or
// change of folder: a table that is missing, and so tried again at every probe, costs no folder scan.
static std::string listedFolder;
static bool listingValid = false;
static std::map<std::string, std::string> listing;

static void ListFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    listing.clear();
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error))
        listing[LowerCase(entry->path().filename().string())] = entry->path().string();
    listedFolder = folder.string();
    listingValid = true;
}

// The path of the folder's file whose name matches without regard to letter case; "" if there is none.
static std::string FindTablebaseFile(std::string_view fileName) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path exact = TablebasePath(fileName);
    if (fs::is_regular_file(exact, error)) return exact.string();
    // The names are written in three spellings; on a file system that tells case apart, look them all up.
    if (FileNamesIgnoreCase) return "";
    const fs::path folder = exact.has_parent_path() ? exact.parent_path() : fs::path(".");
    if (!listingValid || listedFolder != folder.string()) ListFolder(folder);
    const auto found = listing.find(LowerCase(fileName));
    if (found == listing.end() || !fs::is_regular_file(found->second, error)) return "";
    return found->second;
}

static bool FileThere(std::string_view fileName) { return !FindTablebaseFile(fileName).empty(); }

bool CheckTablebaseFiles() {
    return FileThere("kqk.ftw") && FileThere("kqk.ftb") && FileThere("krk.ftw") && FileThere("krk.ftb");
}

// The first bytes of the file, exactly bytes of them; false when the file is missing, unreadable or short.
static bool ReadTableFile(std::string_view fileName, std::vector<std::uint8_t>& data, int bytes) {
    const std::string path = FindTablebaseFile(fileName);
    if (path.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    data.resize(bytes);
    const std::size_t got = std::fread(data.data(), 1, data.size(), file);
    std::fclose(file);
    return got == data.size();
}

static void ReleaseRow(int row) {
    loaded[row] = false;
    for (std::vector<std::uint8_t>& data : tableData[row]) std::vector<std::uint8_t>().swap(data);
}

bool LoadTablebase(TablebaseSignature signature) {
    const int row = static_cast<int>(signature);
    if (row < 0 || row >= TablebaseSignatureCount) return false;
    const TablebaseRow& info = Rows[row];
    if (!FileThere(info.presence[0]) || !FileThere(info.presence[1])) return false;
    for (int f = 0; f < info.fileCount; f++)
        if (!ReadTableFile(info.files[f], tableData[row][f], info.bytes)) {
            ReleaseRow(row);
            return false;
        }
    loaded[row] = true;
    return true;
}

bool TablebaseLoaded(TablebaseSignature signature) { return loaded[static_cast<int>(signature)]; }

void UnloadTablebases() {
    for (int row = 0; row < TablebaseSignatureCount; row++) ReleaseRow(row);
    listingValid = false;
}

bool TablebaseFilesExist(const std::string& name) { return FileThere(name + ".FTW") && FileThere(name + ".FTB"); }

// One byte of a file on disk; -1 when there is no such byte (no file, or a read past its end).
static int ReadFileByte(const std::string& fileName, int index) {
    const std::string path = FindTablebaseFile(fileName);
    if (path.empty()) return -1;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return -1;
    int byte = EOF;
    if (std::fseek(file, index, SEEK_SET) == 0) byte = std::fgetc(file);
    std::fclose(file);
    return byte == EOF ? -1 : byte;
}

// The entry of the position in the on-disk byte table of the signature that lists first, then second
// (extension ".FTW" or ".FTB"); -1 when nothing could be read.
static int ReadSignatureByte(const MenList& first, const MenList& second, bool flip, const char* extension) {
    const std::string name = SignatureName(first, second);
    if (!TablebaseFilesExist(name)) return -1;
    const int index =
        name.find('P') != std::string::npos ? PawnIndex(first, second, flip) : PawnlessIndex(first, second);
    if (index == NotInTable) return -1;
    return ReadFileByte(name + extension, index);
}

int ProbeTablebaseFile(Side side) {
    if (PopCount(Occupied) > TablebaseMaxMen) return TablebaseNoInformation;
    MenList lists[2];
    BuildMenLists(lists[White], lists[Black]);
    const MenList& mover = lists[side];
    const MenList& other = lists[side ^ 1];
    // The mover's own table holds its wins; the table of the other orientation holds its losses.
    int first = ReadSignatureByte(mover, other, side == Black, ByteTableExtension[0]);
    if (first == TableDrawMark) first = 0;
    if (first > 0) return first;
    if (first < 0) first = TablebaseNoInformation;
    const int second = ReadSignatureByte(other, mover, side == White, ByteTableExtension[1]);
    if (second == 0 || second == TableDrawMark || second == TableOtherDrawMark) return 0;
    if ((second >= 1 && second < TableDrawMark) || second == TableMated) return -second;
    return first;
}

static constexpr int Q = MaterialWeight[QueenType], R = MaterialWeight[RookType], B = MaterialWeight[BishopType],
                     N = MaterialWeight[KnightType], P = MaterialWeight[PawnType];

// The side's material code.

template <Side S>
static int MaterialCode() {
    return PopCount(Queens<S>()) * Q + PopCount(Rooks<S>()) * R + PopCount(Bishops<S>()) * B +
           PopCount(Knights<S>()) * N + PopCount(Pawns<S>()) * P;
}

namespace {

struct ProbeSignature {
    int strong, weak;  // material of the side named first and of the other
    TablebaseSignature row;
    bool halves;  // split by the pawn's file: the CD half is the row after the AB one
};

}  // namespace

// In the order they are tried, each with White as the side named first, then Black.
static constexpr ProbeSignature ProbeSignatures[] = {
    {Q, 0, TablebaseSignature::KQK, false},      {R, 0, TablebaseSignature::KRK, false},
    {Q, Q, TablebaseSignature::KQKQ, false},     {Q, R, TablebaseSignature::KQKR, false},
    {R, R, TablebaseSignature::KRKR, false},     {R, N, TablebaseSignature::KRKN, false},
    {R, B, TablebaseSignature::KRKB, false},     {Q, B, TablebaseSignature::KQKB, false},
    {Q, N, TablebaseSignature::KQKN, false},     {B + N, 0, TablebaseSignature::KBNK, false},
    {2 * B, 0, TablebaseSignature::KBBK, false}, {P, 0, TablebaseSignature::KPK, false},
    {P, N, TablebaseSignature::KPKNAB, true},    {P, B, TablebaseSignature::KPKBAB, true},
    {P, R, TablebaseSignature::KPKRAB, true},    {P, Q, TablebaseSignature::KPKQAB, true},
    {P, P, TablebaseSignature::KPKP, false},
};

// Byte row's entry at index of file f, or -1 outside the file.
static int RowByte(int row, int f, int index) {
    const std::vector<std::uint8_t>& data = tableData[row][f];
    return index >= 0 && static_cast<std::size_t>(index) < data.size() ? data[index] : -1;
}

static int RowBit(int row, int f, int index) {
    const std::vector<std::uint8_t>& data = tableData[row][f];
    return index >= 0 && static_cast<std::size_t>(index >> 3) < data.size() ? TableBit(data.data(), index) : -1;
}

int TablebaseMateScore(int distance, int ply) {
    if (distance == 0) return 0;
    const int plies = distance > 0 ? 2 * distance - 1 : -2 * distance;
    const int mate = MateScore - ply - plies;
    return distance > 0 ? mate : -mate;
}

// A byte table's entry, v moves to mate for the strong side, as the search's score from White's point of view.
static int ByteTableScore(int v, bool strongToMove, Side strong, int ply) {
    int mate;
    if (v == 0 || v == TableDrawMark || v == TableOtherDrawMark) return 0;
    if (v == TableMated) mate = -MatedAt(ply);
    else if (v >= 1 && v <= TableLongestMate)
        mate = strongToMove ? TablebaseMateScore(v, ply) : -TablebaseMateScore(-v, ply);
    else return NoScore;
    return strong == White ? mate : -mate;
}

// The winning score of winner in a bit-table ending, White's point of view: a win plus a small pull
// toward the kinds of positions from which the win goes faster.
static int WinScore(TablebaseSignature row, Side winner) {
    const Square wk = LowestBit(WhiteKing), bk = LowestBit(BlackKing);
    const int kings = 2 * Distance[wk][bk];
    switch (row) {
    case TablebaseSignature::KRKN:
        if (winner == White) return WonEnding + 5 * Distance[bk][LowestBit(BlackKnights)] - kings - KingCentrality[bk];
        return -WonEnding + kings + KingCentrality[wk] - 5 * Distance[wk][LowestBit(WhiteKnights)];
    case TablebaseSignature::KPKNAB:
    case TablebaseSignature::KPKNCD:
    case TablebaseSignature::KPKBAB:
    case TablebaseSignature::KPKBCD:
        if (winner == White) return WonEnding + 2 * Distance[wk][LowestBit(WhitePawns)] + 10 * RankOf[wk];
        return -WonEnding - 2 * Distance[bk][LowestBit(BlackPawns)] - 10 * (9 - RankOf[bk]);
    case TablebaseSignature::KPKRAB:
    case TablebaseSignature::KPKRCD:
    case TablebaseSignature::KPKQAB:
    case TablebaseSignature::KPKQCD:
        if (WhitePawns) {
            const Square wp = LowestBit(WhitePawns);
            if (winner == White) return WonEnding + 2 * Distance[wk][wp] + 10 * RankOf[wp];
            return -WonEnding - 2 * Distance[bk][wp] + 10 * RankOf[wp];
        } else {
            const Square bp = LowestBit(BlackPawns);
            if (winner == White) return WonEnding + 2 * Distance[wk][bp] - 10 * (9 - RankOf[bp]);
            return -WonEnding - 2 * Distance[bk][bp] - 10 * (9 - RankOf[bp]);
        }
    case TablebaseSignature::KPKP: {
        const Square wp = LowestBit(WhitePawns), bp = LowestBit(BlackPawns);
        const int score =
            WonEnding + 2 * Distance[wk][wp] + 10 * RankOf[wp] - 2 * Distance[bk][bp] - 10 * (9 - RankOf[bp]);
        return winner == White ? score : -score;
    }
    default:
        if (winner == White) return WonEnding - kings - KingCentrality[bk];
        return -WonEnding + kings + KingCentrality[wk];
    }
}

static bool OnCdFiles(Square s) { return FileOf[s] >= 3 && FileOf[s] <= 6; }

static int ProbeRow(const ProbeSignature& signature, Side strong, Side side, int ply) {
    TablebaseSignature row = signature.row;
    if (signature.halves && OnCdFiles(LowestBit(WhitePawns | BlackPawns)))
        row = static_cast<TablebaseSignature>(static_cast<int>(row) + 1);
    const int r = static_cast<int>(row);
    if (!loaded[r] && !LoadTablebase(row)) return NoScore;
    const TablebaseRow& info = Rows[r];
    MenList lists[2];
    BuildMenLists(lists[White], lists[Black]);
    const bool pawns = (WhitePawns | BlackPawns) != 0;
    const auto indexOf = [&](Side firstSide) {
        const MenList& first = lists[firstSide];
        const MenList& second = lists[firstSide ^ 1];
        const int index = pawns ? PawnIndex(first, second, firstSide == Black) : PawnlessIndex(first, second);
        return index != NotInTable && info.pawnHalfCd ? index - CdIndexOffset : index;
    };
    // The tables written with the given side's men first: its own, or those of the reverse orientation.
    const auto filesOf = [&](Side firstSide) { return firstSide == strong || info.fileCount == 2 ? 0 : 2; };
    if (info.kind == TableKind::Bytes) {
        const int index = indexOf(strong);
        if (index == NotInTable) return NoScore;
        const int v = RowByte(r, side == strong ? 0 : 1, index);
        return v < 0 ? NoScore : ByteTableScore(v, side == strong, strong, ply);
    }
    if (info.kind == TableKind::StrongBits) {
        const int index = indexOf(strong);
        if (index == NotInTable) return NoScore;
        const int bit = RowBit(r, side == strong ? 0 : 1, index);
        if (bit < 0) return NoScore;
        return bit ? WinScore(row, strong) : 0;
    }
    const Side waiting = side ^ 1;
    const int moverIndex = indexOf(side);
    if (moverIndex == NotInTable) return NoScore;
    const int moverWins = RowBit(r, filesOf(side), moverIndex);
    if (moverWins < 0) return NoScore;
    if (moverWins) return WinScore(row, side);
    const int waitingIndex = indexOf(waiting);
    if (waitingIndex == NotInTable) return NoScore;
    const int waitingWins = RowBit(r, filesOf(waiting) + 1, waitingIndex);
    if (waitingWins < 0) return NoScore;
    return waitingWins ? WinScore(row, waiting) : 0;
}

int ProbeTablebase(Side side, int ply) {
    if (PopCount(Occupied) > TablebaseMaxMen) return NoScore;
    const int white = MaterialCode<White>(), black = MaterialCode<Black>();
    for (const ProbeSignature& signature : ProbeSignatures) {
        if (white == signature.strong && black == signature.weak) return ProbeRow(signature, White, side, ply);
        if (black == signature.strong && white == signature.weak) return ProbeRow(signature, Black, side, ply);
    }
    return NoScore;
}
